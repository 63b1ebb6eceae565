#include "ui/browser/browser_panel.h"

#include <cmath>
#include <limits>

#include "browser/browser_address.h"
#include "browser/browser_command.h"
#include "browser/browser_tool.h"
#include "toolkit/keystroke.h"

namespace qc::ui {
namespace {

using browser::BrowserEvent;

// Half-way rounded outward, then saturated into 32 bits (negative or not a number gives 0).
std::uint32_t to_pixels(qreal value) {
  const float v = std::round(float(value));
  if (!(v > 0)) return 0;
  if (v >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

// Enough room that a burst never makes a sender wait: the channel is unbounded in practice.
constexpr std::size_t kEventCapacity = std::size_t(1) << 20;

}  // namespace

BrowserPanel::BrowserPanel(std::string thread_id, BrowserPanelServices services, QObject* parent)
    : QObject(parent), session_name_(browser::session_name(thread_id)), services_(std::move(services)) {
  agent_timer_.setSingleShot(true);
  agent_timer_.setInterval(4000);
  connect(&agent_timer_, &QTimer::timeout, this, &BrowserPanel::changed);
  viewport_task_.setSingleShot(true);
  viewport_task_.setInterval(services_.viewport_wait_ms);
  connect(&viewport_task_, &QTimer::timeout, this, [this] {
    if (rounded_viewport() != viewport_pending_ || last_viewport_ == viewport_pending_) return;
    last_viewport_ = viewport_pending_;
    browser::set_browser_viewport(*session_, viewport_pending_.first, viewport_pending_.second, pending_scale_);
  });
  start_browser();
  status_ = session_->tool() ? BrowserStatus::Starting : BrowserStatus::ToolMissing;
}

BrowserPanel::~BrowserPanel() {
  // The stream first, so its thread stops before the channel closes.
  session_.reset();
  pump_.reset();
}

void BrowserPanel::start_browser() {
  auto pump = std::make_unique<browser::EventReceiver>(
      [this](std::vector<BrowserEvent>&& batch) { apply_events(std::move(batch)); }, nullptr, kEventCapacity);
  auto session = browser::start_browser_stream(*services_.jobs, session_name_, pump->sender(), services_.stream_config());
  session->set_active(active_);
  session_ = std::move(session);
  pump_ = std::move(pump);
}

bool BrowserPanel::agent_lit() const {
  if (!agent_seen_at_) return false;
  return std::chrono::duration_cast<std::chrono::seconds>(services_.now() - *agent_seen_at_).count() < 4;
}

void BrowserPanel::set_active(bool active) {
  if (active == active_) return;
  active_ = active;
  session_->set_active(active);
  emit changed();
}

void BrowserPanel::apply_events(std::vector<BrowserEvent>&& batch) {
  const bool was_live = status_ == BrowserStatus::Live;
  for (BrowserEvent& e : batch) {
    switch (e.kind) {
      case BrowserEvent::Kind::NotInstalled: status_ = BrowserStatus::ToolMissing; break;
      case BrowserEvent::Kind::Disconnected: status_ = BrowserStatus::NoPage; frame_.reset(); break;
      case BrowserEvent::Kind::Status:
        status_ = e.connected ? BrowserStatus::Live : BrowserStatus::NoPage;
        if (!e.connected) frame_.reset();
        break;
      case BrowserEvent::Kind::FrameReady: {
        auto frame = session_->take_latest_frame();
        if (!frame) break;
        status_ = BrowserStatus::Live;
        // The first frame after none: the page takes the viewport's size again.
        if (!frame_) last_viewport_.reset();
        frame_ = std::move(frame);
        sync_viewport();
        break;
      }
      case BrowserEvent::Kind::Url:
        address_newer_ = true;
        // The user's typing is never overwritten.
        if (!address_typed_) {
          address_ = QString::fromStdString(browser::visible_address(e.text));
          emit addressChanged();
        }
        break;
      case BrowserEvent::Kind::PageAddress:
        // An answer the stream's own address or a submitted one has overtaken is old.
        if (!address_newer_ && !address_typed_) {
          address_ = QString::fromStdString(browser::visible_address(e.text));
          emit addressChanged();
        }
        break;
      case BrowserEvent::Kind::Command:
        agent_seen_at_ = services_.now();
        agent_timer_.start();
        break;
      case BrowserEvent::Kind::CommandFailed: error_ = std::move(e.text); break;
    }
  }
  // Connected: the stream names the address only when the page moves, so a page the agent
  // opened before is asked for.
  if (!was_live && status_ == BrowserStatus::Live) {
    address_newer_ = false;
    browser::ask_page_address(*session_);
  }
  emit changed();
}

void BrowserPanel::back() {
  if (navigation_enabled()) browser::run_agent_browser(*session_, "back", {"back"});
}

void BrowserPanel::forward() {
  if (navigation_enabled()) browser::run_agent_browser(*session_, "forward", {"forward"});
}

void BrowserPanel::reload() {
  if (navigation_enabled()) browser::run_agent_browser(*session_, "reload", {"reload"});
}

void BrowserPanel::restart() {
  start_browser();
  status_ = session_->tool() ? BrowserStatus::Starting : BrowserStatus::ToolMissing;
  emit changed();
}

void BrowserPanel::copyInstallCommand() {
  if (services_.copy_text) services_.copy_text(install_command());
}

void BrowserPanel::submit_address(const QString& typed) {
  const auto url = browser::normalize_browser_address(typed.toStdString());
  if (!url) return;
  address_ = QString::fromStdString(browser::visible_address(*url));
  address_typed_ = false;
  address_newer_ = true;
  emit addressChanged();
  error_.reset();
  browser::run_agent_browser(*session_, "navigate", {"open", *url});
  emit viewportFocusRequested();
  emit changed();
}

void BrowserPanel::dragResize(qreal pointer_x, qreal right) {
  qreal width = right - pointer_x;
  if (!(width > 420)) width = 420;
  emit widthDragged(width);
}

// ---- the viewport ----

std::pair<std::uint32_t, std::uint32_t> BrowserPanel::rounded_viewport() const {
  return {to_pixels(viewport_bounds_.width()), to_pixels(viewport_bounds_.height())};
}

void BrowserPanel::on_viewport_bounds(const QRectF& bounds, qreal scale) {
  if (scale > 0) viewport_scale_ = scale;
  // Exact: a bound that is not a number always counts as changed.
  const auto same = [](qreal a, qreal b) { return a == b; };
  if (same(bounds.x(), viewport_bounds_.x()) && same(bounds.y(), viewport_bounds_.y()) &&
      same(bounds.width(), viewport_bounds_.width()) && same(bounds.height(), viewport_bounds_.height()))
    return;
  viewport_bounds_ = bounds;
  sync_viewport();
}

void BrowserPanel::sync_viewport() {
  const auto size = rounded_viewport();
  if (!active_ || size.second < 150 || size.first < 200 || status_ != BrowserStatus::Live) return;
  if (last_viewport_ == size) return;
  viewport_pending_ = size;
  pending_scale_ = float(viewport_scale_);  // the window's scale as it is now
  viewport_task_.start();  // a new size replaces the one still waiting
}

browser::PointerGeometry BrowserPanel::pointer_geometry() const {
  browser::PointerGeometry g;
  if (frame_) {
    g.image_width = frame_->image_width;
    g.image_height = frame_->image_height;
    g.device_width = frame_->device_width;
    g.device_height = frame_->device_height;
  }
  g.origin_x = float(viewport_bounds_.x());
  g.origin_y = float(viewport_bounds_.y());
  g.width = float(viewport_bounds_.width());
  g.height = float(viewport_bounds_.height());
  return g;
}

void BrowserPanel::send(std::string json) { session_->send_input(std::move(json)); }

void BrowserPanel::send_mouse(browser::MouseEventType type, browser::MouseButtonName button, std::uint32_t clicks,
                              std::uint8_t modifiers, QPointF at) {
  if (!frame_) return;
  const auto point = browser::map_pointer(pointer_geometry(), float(at.x()), float(at.y()));
  if (!point) return;
  browser::MouseInput m;
  m.event_type = type;
  m.x = point->x;
  m.y = point->y;
  m.button = button;
  m.click_count = clicks;
  m.modifiers = modifiers;
  send(browser::write_input(m));
}

void BrowserPanel::viewport_mouse_down(browser::MouseButtonName button, std::uint32_t clicks, std::uint8_t modifiers,
                                       QPointF at) {
  send_mouse(browser::MouseEventType::Moved, browser::MouseButtonName::None, 0, modifiers, at);
  send_mouse(browser::MouseEventType::Pressed, button, clicks, modifiers, at);
}

void BrowserPanel::viewport_mouse_up(browser::MouseButtonName button, std::uint32_t clicks, std::uint8_t modifiers,
                                     QPointF at) {
  send_mouse(browser::MouseEventType::Released, button, clicks, modifiers, at);
}

void BrowserPanel::viewport_mouse_move(browser::MouseButtonName held, std::uint8_t modifiers, QPointF at) {
  send_mouse(browser::MouseEventType::Moved, held, 0, modifiers, at);
}

void BrowserPanel::viewport_scroll(QPointF at, QPointF delta, bool in_lines, std::uint8_t modifiers) {
  if (!frame_) return;
  if (auto m = browser::wheel_input(pointer_geometry(), float(at.x()), float(at.y()), float(delta.x()),
                                    float(delta.y()), in_lines, modifiers))
    send(browser::write_input(*m));
}

void BrowserPanel::viewport_key(const std::string& name, const std::optional<std::string>& typed,
                                std::uint8_t modifiers, bool down) {
  // Control+V pastes; the key itself never reaches the page.
  if (name == "v" && (modifiers & browser::kControl) && !(modifiers & browser::kAlt)) {
    if (!down) return;
    const QString text = services_.clipboard_text ? services_.clipboard_text() : QString();
    if (text.isEmpty()) return;
    for (const browser::KeyInput& k : browser::browser_paste_events(text.toStdString())) send(browser::write_input(k));
    return;
  }
  send(browser::write_input(browser::browser_key_event(name, typed, modifiers, down)));
}

QString BrowserPanel::notice() const {
  switch (status_) {
    case BrowserStatus::ToolMissing: return QStringLiteral("missing");
    case BrowserStatus::Starting: return QStringLiteral("starting");
    case BrowserStatus::NoPage: return QStringLiteral("no-page");
    case BrowserStatus::Live: return has_frame() ? QString() : QStringLiteral("starting");
  }
  return {};
}

// ---- Qt's events ----

std::string browser_key_name(int key, const QString& text) {
  if (const auto named = toolkit::named_key(key); !named.empty()) return std::string(named);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return "f" + std::to_string(key - Qt::Key_F1 + 1);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string(1, char('a' + (key - Qt::Key_A)));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::string(1, char('0' + (key - Qt::Key_0)));
  // Other keys go by what they type, when that is a character to show.
  if (text.size() >= 1 && text.at(0).isPrint()) return text.toStdString();
  return {};
}

std::uint8_t browser_modifiers(Qt::KeyboardModifiers m) {
  std::uint8_t out = 0;
  if (m & Qt::AltModifier) out |= browser::kAlt;
  if (m & Qt::ControlModifier) out |= browser::kControl;
  if (m & Qt::MetaModifier) out |= browser::kSuper;
  if (m & Qt::ShiftModifier) out |= browser::kShift;
  return out;
}

browser::MouseButtonName browser_button(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return browser::MouseButtonName::Left;
    case Qt::RightButton: return browser::MouseButtonName::Right;
    case Qt::MiddleButton: return browser::MouseButtonName::Middle;
    default: return browser::MouseButtonName::None;
  }
}

browser::MouseButtonName browser_held_button(Qt::MouseButtons buttons) {
  if (buttons & Qt::LeftButton) return browser::MouseButtonName::Left;
  if (buttons & Qt::RightButton) return browser::MouseButtonName::Right;
  if (buttons & Qt::MiddleButton) return browser::MouseButtonName::Middle;
  return browser::MouseButtonName::None;
}

}  // namespace qc::ui
