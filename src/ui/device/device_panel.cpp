#include "ui/device/device_panel.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

#include <algorithm>

#include "device/device_watch.h"
#include "device/mod/hub/device_support.h"

namespace qc::ui {

namespace {

enum TabRole { TabIdRole = Qt::UserRole + 1, TitleRole, ActiveRole, FloatingRole, RenamingRole };

std::optional<std::string> failure_text(const Result<void>& r) {
  if (r) return std::nullopt;
  return r.error().text();
}

}  // namespace

QHash<int, QByteArray> DeviceTabRow::role_names() {
  return {{TabIdRole, "tabId"}, {TitleRole, "title"}, {ActiveRole, "active"}, {FloatingRole, "floating"},
          {RenamingRole, "renaming"}};
}

QVariant DeviceTabRow::value(int role) const {
  switch (role) {
    case TabIdRole: return QVariant::fromValue<qulonglong>(id);
    case TitleRole: return title;
    case ActiveRole: return active;
    case FloatingRole: return floating;
    case RenamingRole: return renaming;
    default: return {};
  }
}

DevicePanel::DevicePanel(std::string thread, DeviceBackend backend, DevicePanelServices services, QObject* parent)
    : QObject(parent),
      thread_(std::move(thread)),
      backend_(std::move(backend)),
      services_(std::move(services)),
      tab_rows_(std::make_unique<DeviceTabList>()),
      device_rows_(std::make_unique<DeviceRowList>()) {
  tabs_.push_back(Tab{std::nullopt, 1, nullptr});
  if (!services_.width) services_.width = std::make_shared<DevicePanelWidth>();
  if (services_.watch) connect(services_.watch, &DeviceWatch::changed, this, &DevicePanel::sync_views);
  notify();
}

DevicePanel::~DevicePanel() = default;

device::State DevicePanel::host_state() const {
  return services_.watch ? services_.watch->host_state(backend_.host_id()) : device::State{};
}

DevicePanel::Tab* DevicePanel::find_tab(std::uint64_t id) {
  for (auto& t : tabs_)
    if (t.id == id) return &t;
  return nullptr;
}

const DevicePanel::Tab* DevicePanel::find_tab(std::uint64_t id) const {
  return const_cast<DevicePanel*>(this)->find_tab(id);
}

QString DevicePanel::tab_title(std::uint64_t id) const {
  const Tab* t = find_tab(id);
  if (!t) return {};
  if (t->title) return QString::fromStdString(*t->title);
  if (t->view) return QString::fromStdString(t->view->device().name);
  return QStringLiteral("Device");
}

DeviceTabView* DevicePanel::floating_view() const {
  const Tab* t = floating_ ? find_tab(*floating_) : nullptr;
  return t ? t->view : nullptr;
}

DeviceTabView* DevicePanel::active_view() const {
  const Tab* t = find_tab(active_);
  return t ? t->view : nullptr;
}

void DevicePanel::notify() {
  std::vector<DeviceTabRow> rows;
  for (const auto& t : tabs_)
    rows.push_back({t.id, tab_title(t.id), t.id == active_, floating_ == t.id, renaming_ == t.id});
  tab_rows_->set_rows(std::move(rows));
  const PanelBody b = body();
  device_rows_->set_rows(b.kind == BodyKind::List ? list_rows(host_state(), b.list) : std::vector<DeviceRowData>{});
  apply_presence();
  emit changed();
}

void DevicePanel::apply_presence() {
  for (const auto& t : tabs_) {
    if (!t.view) continue;
    const bool floats = floating_ == t.id;
    const bool shown = (visible_ && t.id == active_ && !floats) || (float_shown_ && floats);
    t.view->set_presence(shown, floats);
  }
}

void DevicePanel::set_visible(bool visible, bool float_shown) {
  if (visible) {
    float_shown_ = float_shown;
    if (!visible_) {
      list_requested_ = false;
      visible_ = true;
      refresh_devices();
    } else if (!list_requested_) {
      refresh_devices();
    }
  } else {
    visible_ = false;
    float_shown_ = float_shown;
  }
  apply_presence();
}

void DevicePanel::refresh_devices() {
  const device::State state = host_state();
  if (!state.onboarding_completed || state.host_status == device::HostStatus::Disabled) return;
  list_requested_ = true;
  backend_.run("device-list", this, [](const DeviceBackend& b) { b.list(); }, [] {});
}

void DevicePanel::new_tab() {
  tabs_.push_back(Tab{std::nullopt, next_tab_id_++, nullptr});
  active_ = tabs_.back().id;
  list_requested_ = false;
  refresh_devices();
  notify();
}

void DevicePanel::close_tab(qulonglong id) {
  const auto it = std::find_if(tabs_.begin(), tabs_.end(), [id](const Tab& t) { return t.id == id; });
  if (it == tabs_.end()) return;
  const std::size_t index = std::size_t(it - tabs_.begin());
  if (it->view) it->view->deleteLater();
  tabs_.erase(it);
  if (floating_ == id) floating_.reset();
  if (renaming_ == id) renaming_.reset();
  if (tabs_.empty()) {
    tabs_.push_back(Tab{std::nullopt, next_tab_id_++, nullptr});
    active_ = tabs_.back().id;
    if (visible_) emit panelEvent(DevicePanelEvent::Close);
  } else if (active_ == id) {
    active_ = tabs_[std::min(index, tabs_.size() - 1)].id;
  }
  notify();
}

void DevicePanel::select_tab(qulonglong id) {
  if (!find_tab(id)) return;
  active_ = id;
  list_requested_ = false;
  refresh_devices();
  notify();
}

void DevicePanel::open_device(const device::DeviceSummary& device) {
  if (opening_) return;
  error_.reset();
  opening_ = device;
  backend_.run(
      "device-open", this,
      [thread = thread_, id = device.id](const DeviceBackend& b) { return b.open(thread, id, true); },
      [this, device](Result<device::DeviceSession> session) {
        opening_.reset();
        if (!session) {
          error_ = session.error().text();
          notify();
          return;
        }
        const auto fresh = device::find_device_entry(host_state(), session.value().host_id, session.value().device_id);
        show_device(fresh.value_or(device), false);
        set_visible(visible_, float_shown_);
        notify();
      });
  notify();
}

void DevicePanel::openRow(const QString& device_id) {
  for (const auto& row : device_rows_->rows())
    if (row.device.id == device_id.toStdString()) return open_device(row.device);
}

void DevicePanel::show_device(const device::DeviceSummary& device, bool floating) {
  // One view per device: a device shown already keeps its tab and stream.
  for (auto& t : tabs_) {
    if (!t.view || t.view->device().id != device.id || t.view->device().host_id != device.host_id) continue;
    t.view->set_device(device);
    if (floating) {
      floating_ = t.id;
    } else {
      active_ = t.id;
      if (floating_ == t.id) floating_.reset();
    }
    notify();
    return;
  }
  DeviceTabView* view = services_.make_view ? services_.make_view(device, backend_) : new PlainDeviceView(device);
  view->setParent(this);
  QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
  connect(view, &DeviceTabView::viewEvent, this, [this, view](DeviceViewEvent e) { handle_view_event(view, e); });
  place_view(view, floating);
}

void DevicePanel::place_view(DeviceTabView* view, bool floating) {
  Tab* target = find_tab(active_);
  if (!target || target->view) {
    tabs_.push_back(Tab{std::nullopt, next_tab_id_++, nullptr});
    target = &tabs_.back();
  }
  target->view = view;
  if (floating) {
    floating_ = target->id;
  } else {
    active_ = target->id;
    if (floating_ == target->id) floating_.reset();
  }
  notify();
}

void DevicePanel::handle_view_event(DeviceTabView* view, DeviceViewEvent event) {
  const auto it = std::find_if(tabs_.begin(), tabs_.end(), [view](const Tab& t) { return t.view == view; });
  if (it == tabs_.end()) return;
  const std::uint64_t tab = it->id;
  switch (event) {
    case DeviceViewEvent::FloatOverChat:
      floating_ = tab;
      emit panelEvent(DevicePanelEvent::Float);
      notify();
      return;
    case DeviceViewEvent::ClosePanel:
      close_tab(tab);
      return;
    case DeviceViewEvent::PowerOff:
      error_.reset();
      backend_.run(
          "device-power-off", this,
          [thread = thread_, id = view->device().id](const DeviceBackend& b) {
            return failure_text(b.close(thread, id, true));
          },
          [this, tab](std::optional<std::string> failure) {
            if (!failure) return close_tab(tab);
            error_ = std::move(failure);
            notify();
          });
      notify();
      return;
  }
}

void DevicePanel::close_device_tabs(const std::string& device_id) {
  std::vector<std::uint64_t> ids;
  for (const auto& t : tabs_)
    if (t.view && t.view->device().id == device_id) ids.push_back(t.id);
  for (auto id : ids) close_tab(id);
}

void DevicePanel::sync_views() {
  const device::State state = host_state();
  for (auto& t : tabs_) {
    if (!t.view) continue;
    const auto fresh = device::find_device_entry(state, t.view->device().host_id, t.view->device().id);
    if (fresh && !(*fresh == t.view->device())) t.view->set_device(*fresh);
  }
  notify();
}

void DevicePanel::dock_floating() {
  if (!floating_) return;
  active_ = *floating_;
  floating_.reset();
  emit panelEvent(DevicePanelEvent::Dock);
  notify();
}

void DevicePanel::unfloat() {
  if (!floating_) return;
  floating_.reset();
  notify();
}

void DevicePanel::dock_here() {
  floating_.reset();
  emit panelEvent(DevicePanelEvent::Dock);
  notify();
}

void DevicePanel::dismiss_error() {
  error_.reset();
  notify();
}

void DevicePanel::start_rename(qulonglong id) {
  if (!find_tab(id)) return;
  renaming_ = id;
  rename_text_ = tab_title(id);
  notify();
}

void DevicePanel::finish_rename(qulonglong id, const QString& text) {
  if (renaming_ != id) return;
  renaming_.reset();
  if (Tab* t = find_tab(id)) {
    const QString trimmed = text.trimmed();
    t->title = trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString());
  }
  notify();
}

void DevicePanel::retry() { backend_.run("device-retry", this, [](const DeviceBackend& b) { b.retry(); }, [] {}); }

void DevicePanel::refreshPressed() {
  list_requested_ = false;
  refresh_devices();
}

void DevicePanel::openSetup() {
  if (services_.open_setup) services_.open_setup(backend_);
}

void DevicePanel::dragWidth(qreal right_edge, qreal pointer_x) {
  services_.width->width = float(std::max<qreal>(380, right_edge - pointer_x));
  layout_changed();
  notify();
}

void DevicePanel::layout_changed() {
  const qreal w = panel_width();
  if (w == last_width_) return;
  last_width_ = w;
  emit widthChanged();
}

qreal DevicePanel::fixed_width() const { return services_.width->width.value_or(0); }

qreal device_panel_width(std::optional<float> dragged, qreal body_width) {
  const qreal wanted = dragged ? qreal(*dragged) : body_width * 0.42;
  return std::max<qreal>(380, body_width > 0 ? std::min(wanted, body_width) : wanted);
}

qreal DevicePanel::panel_width() const {
  return device_panel_width(services_.width->width, services_.body_width ? services_.body_width() : 0);
}

void DevicePanel::start_tab_rename(const std::string& tab) { start_rename(std::stoull(tab)); }
void DevicePanel::close_tab(const std::string& tab) { close_tab(qulonglong(std::stoull(tab))); }

QStringList DevicePanel::tabMenuLabels() const {
  QStringList out;
  for (const auto& e : device::device_tab_menu(nullptr, nullptr, {})) out << QString::fromStdString(e.label);
  return out;
}

void DevicePanel::runTabMenu(qulonglong id, int index) {
  auto entries = device::device_tab_menu(QPointer<QObject>(this), this, std::to_string(id));
  if (index >= 0 && index < int(entries.size())) entries[std::size_t(index)].run();
}

PanelBody DevicePanel::body() const {
  const Tab* t = find_tab(active_);
  const bool has_view = t && t->view;
  return panel_body(host_state(), has_view, has_view && floating_ == active_, opening_);
}

QString DevicePanel::body_kind() const {
  switch (body().kind) {
    case BodyKind::View: return QStringLiteral("view");
    case BodyKind::Floating: return QStringLiteral("floating");
    case BodyKind::Setup: return QStringLiteral("setup");
    case BodyKind::Loading: return QStringLiteral("loading");
    case BodyKind::List: return QStringLiteral("list");
  }
  return {};
}

QStringList DevicePanel::notices() const {
  QStringList out;
  const Tab* t = find_tab(active_);
  for (const auto& n : panel_notices(host_state(), t && t->view, thread_)) out << QString::fromStdString(n);
  return out;
}

}  // namespace qc::ui
