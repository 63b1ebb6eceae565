#include "ui/device/view/device_view.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "device/stream/device_stream.h"
#include "jobs/jobs.h"
#include "ui/device/view/screen_input.h"

namespace qc::ui {

DeviceView::DeviceView(device::DeviceSummary device, QString host_label, std::shared_ptr<DeviceViewCalls> calls,
                       jobs::Jobs& jobs, QObject* parent)
    : QObject(parent),
      device_(std::move(device)),
      host_label_(host_label.isEmpty() ? QStringLiteral("Device host") : std::move(host_label)),
      calls_(std::move(calls)),
      jobs_(jobs),
      ax_boxes_(this),
      toggle_rows_(this),
      drawer_(*this) {
  ax_timer_.setSingleShot(true);
  connect(&ax_timer_, &QTimer::timeout, this, [this] {
    if (ax_overlay_ && visible_) read_ax();
  });
  toggle_rows_.set(ui::toggle_rows(device_.platform, detail_, true));
}

DeviceView::~DeviceView() {
  // The thread ends at its next look; its events have nowhere to go once the pump is gone.
  if (control_) control_->stop = true;
  pump_.reset();
  frame_.clear();
}

void DeviceView::set_device(device::DeviceSummary device) {
  if (device == device_) return;
  device_ = std::move(device);
  redraw();
}

void DeviceView::redraw() {
  toggle_rows_.set(ui::toggle_rows(device_.platform, detail_, drawer_.disabled()));
  emit changed();
  emit drawer_.changed();
}

QString DeviceView::subtitle() const {
  return QStringLiteral("%1 · %2").arg(host_label_, QString::fromStdString(device_.version));
}

QString DeviceView::status_text() const {
  switch (stream_status_) {
    case device::StreamState::Connecting: return QStringLiteral("Connecting video…");
    case device::StreamState::Failed:
      return stream_error_ ? QString::fromStdString(*stream_error_) : QStringLiteral("Stream failed.");
    case device::StreamState::Live: break;
  }
  return {};
}

QString DeviceView::input_notice() const {
  if (stream_status_ != device::StreamState::Live || input_ok_) return {};
  QString text = QStringLiteral("Input disconnected");
  if (input_error_) text += QStringLiteral(" (%1)").arg(QString::fromStdString(*input_error_));
  return text + QStringLiteral(", reconnecting…");
}

int DeviceView::text_size_value() const {
  return detail_ && detail_->settings.text_size ? int(*detail_->settings.text_size) : -1;
}

qreal DeviceView::screen_width() const {
  return fit_screen(area_[2], area_[3], compact_, device_.platform, geometry_).width();
}

qreal DeviceView::screen_height() const {
  return fit_screen(area_[2], area_[3], compact_, device_.platform, geometry_).height();
}

void DeviceView::set_view_width(qreal width) {
  if (width == view_width_) return;
  view_width_ = width;
  emit changed();
}

void DeviceView::set_active(bool compact, bool visible) {
  const bool compact_changed = compact != compact_;
  compact_ = compact;
  if (visible == visible_) {
    if (compact_changed) redraw();
    return;
  }
  visible_ = visible;
  if (visible) {
    if (!control_) start_stream();
    refresh_detail();
    refresh_ax();
  } else {
    ++detail_serial_;  // a read still running is answered into nothing
    ++ax_serial_;
    ax_timer_.stop();
  }
  if (control_) control_->active = visible;
  redraw();
}

void DeviceView::start_stream() {
  const auto endpoint = calls_->stream_endpoint();
  if (!endpoint) {
    stream_status_ = device::StreamState::Failed;
    stream_error_ = calls_->no_endpoint_text().value_or(kHubNotRunning);
    return;
  }
  pump_ = std::make_unique<process::BatchReceiver<device::StreamEvent>>(
      [this](std::vector<device::StreamEvent>&& batch) { apply_stream_events(std::move(batch)); });
  control_ = std::make_shared<device::StreamControl>();
  control_->active = visible_;
  input_ = std::make_shared<device::DeviceInputQueue>();
  device::StreamContext context{input_, *endpoint, device_.id, control_, pump_->sender()};
  if (starter_)
    starter_(std::move(context), device_.platform);
  else
    device::start_device_stream(std::move(context), device_.platform);
}

void DeviceView::apply_stream_events(std::vector<device::StreamEvent>&& batch) {
  bool shown = false;
  for (auto& e : batch) {
    switch (e.kind) {
      case device::StreamEvent::Kind::VideoStatus:
        stream_status_ = e.status.state;
        stream_error_ = std::move(e.status.message);
        break;
      case device::StreamEvent::Kind::FrameReady:
        if (control_)
          if (auto frame = control_->frame.take()) {
            frame_.show(std::move(*frame));  // the frame it replaces goes with its texture
            shown = true;
          }
        break;
      case device::StreamEvent::Kind::Screen: geometry_ = e.screen; break;
      case device::StreamEvent::Kind::InputStatus:
        input_ok_ = e.status.state == device::StreamState::Live;
        input_error_ = std::move(e.status.message);
        break;
    }
  }
  redraw();
  if (shown) emit frameShown();
}

void DeviceView::reconnect() {
  if (control_) {
    control_->generation.fetch_add(1);
    stream_status_ = device::StreamState::Connecting;
    stream_error_.reset();
  } else {
    // The first show found no hub: look again, as showing the view would.
    stream_status_ = device::StreamState::Connecting;
    stream_error_.reset();
    start_stream();
  }
  redraw();
}

void DeviceView::refresh_detail() {
  const std::uint64_t serial = ++detail_serial_;
  QPointer<DeviceView> self(this);
  jobs_.run_long(
      "device-detail", this, [calls = calls_, id = device_.id] { return calls->detail(id); },
      [self, serial](Result<device::Detail> result) {
        if (!self || serial != self->detail_serial_) return;
        if (result) {
          self->detail_ = std::move(*result);
          self->action_error_.reset();
        } else {
          self->detail_.reset();
          self->action_error_ = result.error().text();
        }
        self->redraw();
      });
}

void DeviceView::run_action(const device::Action& action) {
  if (action_busy_ || !detail_) return;
  action_busy_ = true;
  action_error_.reset();
  QPointer<DeviceView> self(this);
  jobs_.run_long(
      "device-action", this, [calls = calls_, id = device_.id, action] { return calls->action(id, action); },
      [self](Result<device::Detail> result) {
        if (!self) return;
        self->action_busy_ = false;
        if (result)
          self->detail_ = std::move(*result);
        else
          self->action_error_ = result.error().text();
        self->redraw();
      });
  redraw();
}

void DeviceView::refresh_ax() {
  ++ax_serial_;
  ax_timer_.stop();
  if (ax_overlay_ && visible_) {
    read_ax();
    return;
  }
  ax_elements_.clear();
  ax_boxes_.set(ax_elements_);
}

void DeviceView::read_ax() {
  const std::uint64_t serial = ax_serial_;
  QPointer<DeviceView> self(this);
  jobs_.run_long(
      "device-accessibility", this, [calls = calls_, id = device_.id] { return calls->accessibility(id); },
      [self, serial](Result<std::vector<device::AxElement>> result) {
        if (!self || serial != self->ax_serial_) return;
        if (result) {
          self->ax_elements_ = std::move(*result);
          self->ax_boxes_.set(self->ax_elements_);
          self->redraw();
        }
        if (self->ax_overlay_ && self->visible_) self->ax_timer_.start(1500);
      });
}

QString DeviceView::screenshot_folder() const {
  const QByteArray home = qgetenv("HOME");
  if (home.isNull()) return {};
  const QString downloads = QDir(QString::fromLocal8Bit(home)).filePath("Downloads");
  return QFileInfo(downloads).isDir() ? downloads : QString::fromLocal8Bit(home);
}

QString DeviceView::screenshot_name() const {
  QString name;
  for (const char32_t c : QString::fromStdString(device_.name).toUcs4()) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    name += keep ? QChar(char16_t(c)) : QChar('-');
  }
  return name + QStringLiteral("-%1.png").arg(QDateTime::currentMSecsSinceEpoch());
}

void DeviceView::beginScreenshot() {
  if (screenshot_busy_ || !visible_) return;
  screenshot_busy_ = true;
  emit screenshotRequested(screenshot_folder(), screenshot_name());
  redraw();
}

void DeviceView::finishScreenshot(const QString& path) {
  if (path.isEmpty()) {
    save_screenshot(std::nullopt);
    return;
  }
  save_screenshot(path.toStdString());
}

void DeviceView::save_screenshot(std::optional<std::string> path) {
  if (!path) {
    screenshot_busy_ = false;
    redraw();
    return;
  }
  screenshot_busy_ = true;
  QPointer<DeviceView> self(this);
  jobs_.run_long(
      "device-screenshot", this,
      [calls = calls_, id = device_.id, path = *path]() -> std::optional<std::string> {
        auto png = calls->screenshot(id);
        if (!png) return png.error().text();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return "Could not write " + path + ": " + std::strerror(errno);
        out.write(png->data(), std::streamsize(png->size()));
        out.close();
        if (!out) return "Could not write " + path + ": " + std::strerror(errno);
        return std::nullopt;
      },
      [self](std::optional<std::string> error) {
        if (!self) return;
        self->screenshot_busy_ = false;
        if (error) self->action_error_ = std::move(*error);
        self->redraw();
      });
}

void DeviceView::send(StreamInput input) {
  if (input_) input_->push(std::move(input));
}

void DeviceView::pressButton(int button) {
  if (button < 0 || button > 2 || input_disabled()) return;
  send(StreamInput{device::DeviceInput::Button{device::HardwareButton(button)}});
}

void DeviceView::rotate() {
  if (!input_disabled()) send(StreamInput{device::DeviceInput::Rotate{}});
}

void DeviceView::toggleAppearance() {
  if (settings_busy() || !dark_known()) return;
  run_action(device::Action{device::action::SetAppearance{!dark()}});
}

void DeviceView::chooseTextSize(int size) {
  if (settings_busy() || size < 0 || size > 3) return;
  run_action(device::Action{device::action::SetTextSize{device::TextSize(size)}});
}

void DeviceView::chooseOrientation(int orientation) {
  if (settings_busy() || orientation < 0 || orientation > 3) return;
  run_action(device::Action{device::action::SetOrientation{device::Orientation(orientation)}});
}

void DeviceView::toggleTools() {
  tools_open_ = !tools_open_;
  redraw();
}

void DeviceView::closeTools() {
  tools_open_ = false;
  redraw();
}

void DeviceView::toggleAxOverlay() {
  if (!control_) return;
  ax_overlay_ = !ax_overlay_;
  refresh_ax();
  redraw();
}

void DeviceView::emitEvent(int event) {
  if (event >= 0 && event <= 2) emit viewEvent(event);
}

void DeviceView::record_area_bounds(float x, float y, float width, float height) {
  if (area_[0] == x && area_[1] == y && area_[2] == width && area_[3] == height) return;
  area_[0] = x, area_[1] = y, area_[2] = width, area_[3] = height;
  emit changed();
}

void DeviceView::record_screen_bounds(float x, float y, float width, float height) {
  screen_[0] = x, screen_[1] = y, screen_[2] = width, screen_[3] = height;
}

void DeviceView::screen_mouse_down(float x, float y) {
  pointer_down_ = true;
  const auto [fx, fy] = screen_fraction({screen_[0], screen_[1], screen_[2], screen_[3]}, x, y);
  send(StreamInput{device::DeviceInput::Touch{fx, fy, device::TouchPhase::Begin}});
}

void DeviceView::screen_mouse_move(float x, float y, bool left_held) {
  if (!pointer_down_ || !left_held) return;
  const auto [fx, fy] = screen_fraction({screen_[0], screen_[1], screen_[2], screen_[3]}, x, y);
  send(StreamInput{device::DeviceInput::Touch{fx, fy, device::TouchPhase::Move}});
}

void DeviceView::screen_mouse_up(float x, float y) {
  const bool was_down = pointer_down_;
  pointer_down_ = false;
  if (!was_down) return;
  const auto [fx, fy] = screen_fraction({screen_[0], screen_[1], screen_[2], screen_[3]}, x, y);
  send(StreamInput{device::DeviceInput::Touch{fx, fy, device::TouchPhase::End}});
}

bool DeviceView::screen_key_down(const QString& key, const std::optional<QString>& key_char, bool control, bool alt,
                                 bool shift, bool platform, const std::optional<QString>& clipboard) {
  auto outcome = screen_key(key, key_char, control, alt, shift, platform, clipboard);
  if (std::holds_alternative<IgnoreKey>(outcome)) return false;
  if (auto* paste = std::get_if<PasteText>(&outcome)) {
    if (!paste->text.isEmpty()) send(StreamInput{device::DeviceInput::Text{paste->text.toStdString()}});
    return true;
  }
  send(std::get<device::DeviceInput>(std::move(outcome)));
  return true;
}

}  // namespace qc::ui
