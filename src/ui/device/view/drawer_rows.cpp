#include "ui/device/view/drawer_rows.h"

#include <charconv>
#include <cmath>

#include "ui/device/view/device_view.h"

namespace qc::ui {
namespace {

using device::DeviceToggle;

// One switch of the drawer: its label, what it sets, and where the device's detail reports it.
struct Switch {
  const char* label;
  DeviceToggle kind;
  std::optional<bool> device::Settings::*field;
};

const std::vector<Switch>& switches_of(device::Platform platform) {
  static const std::vector<Switch> ios{
      {"Reduce Motion", DeviceToggle::ReduceMotion, &device::Settings::reduce_motion},
      {"Increase Contrast", DeviceToggle::IncreaseContrast, &device::Settings::increase_contrast},
      {"Reduce Transparency", DeviceToggle::ReduceTransparency, &device::Settings::reduce_transparency},
      {"Show Borders", DeviceToggle::ShowBorders, &device::Settings::show_borders},
      {"VoiceOver", DeviceToggle::VoiceOver, &device::Settings::voice_over}};
  static const std::vector<Switch> android{
      {"Reduce Motion", DeviceToggle::ReduceMotion, &device::Settings::reduce_motion},
      {"Network", DeviceToggle::NetworkEnabled, &device::Settings::network_enabled}};
  return platform == device::Platform::Ios ? ios : android;
}

std::optional<bool> toggle_value(device::Platform platform, const std::optional<device::Detail>& detail,
                                 DeviceToggle kind) {
  if (!detail) return std::nullopt;
  for (const Switch& s : switches_of(platform))
    if (s.kind == kind) return detail->settings.*s.field;
  return std::nullopt;
}

QString trimmed(const QString& text) { return text.trimmed(); }

QString shortest(double value) {
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return QString::fromLatin1(buf, int(end - buf));
}

constexpr const char* kTextSizeLabels[] = {"Small", "Default", "Large", "Extra large"};
constexpr const char* kColorFilterLabels[] = {"None", "Grayscale", "Red / green (protanopia)",
                                              "Green / red (deuteranopia)", "Blue / yellow (tritanopia)"};

}  // namespace

std::vector<ToggleRow> toggle_rows(device::Platform platform, const std::optional<device::Detail>& detail,
                                   bool drawer_disabled) {
  std::vector<ToggleRow> out;
  for (const Switch& s : switches_of(platform)) {
    const bool known = detail && (detail->settings.*s.field).has_value();
    const bool on = known && *(detail->settings.*s.field);
    out.push_back({s.label, s.kind, on, !drawer_disabled && known});
  }
  return out;
}

void DrawerRows::set(std::vector<ToggleRow> rows) {
  if (rows.size() != rows_.size()) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!(rows[i] == rows_[i])) {
      rows_[i] = rows[i];
      emit dataChanged(index(int(i)), index(int(i)));
    }
}

int DrawerRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant DrawerRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const auto& r = rows_[index.row()];
  switch (role) {
    case LabelRole: return r.label;
    case KindRole: return int(r.kind);
    case OnRole: return r.on;
    case EnabledRole: return r.enabled;
    default: return {};
  }
}

QHash<int, QByteArray> DrawerRows::roleNames() const {
  return {{LabelRole, "label"}, {KindRole, "kind"}, {OnRole, "on"}, {EnabledRole, "rowEnabled"}};
}

const std::vector<Permission>& permission_choices(device::Platform platform) {
  static const std::vector<Permission> ios{
      {"camera", "Camera"},     {"microphone", "Microphone"}, {"photos", "Photos"},
      {"contacts", "Contacts"}, {"calendar", "Calendar"},     {"reminders", "Reminders"},
      {"location", "Location"}, {"notifications", "Notifications"}, {"motion", "Motion"},
      {"media-library", "Media library"}, {"faceid", "Face ID"}};
  static const std::vector<Permission> android{
      {"camera", "Camera"},     {"microphone", "Microphone"}, {"photos", "Photos"},
      {"contacts", "Contacts"}, {"calendar", "Calendar"},     {"location", "Location"},
      {"notifications", "Notifications"}, {"motion", "Physical activity"}};
  return platform == device::Platform::Ios ? ios : android;
}

const std::vector<LocationPreset>& location_presets() {
  static const std::vector<LocationPreset> presets{{"San Francisco", 37.7749, -122.4194},
                                                   {"New York", 40.7128, -74.006},
                                                   {"London", 51.5074, -0.1278},
                                                   {"Stockholm", 59.3293, 18.0686},
                                                   {"Tokyo", 35.6762, 139.6503}};
  return presets;
}

std::optional<double> parse_number_input(const QString& text) {
  const std::string s = text.trimmed().toStdString();
  if (s.empty()) return std::nullopt;
  double value = 0;
  const char* begin = s.data();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<std::pair<double, double>> valid_coordinates(const QString& latitude, const QString& longitude) {
  const auto lat = parse_number_input(latitude), lon = parse_number_input(longitude);
  if (!lat || !lon) return std::nullopt;
  // Not-a-number fails both comparisons, infinity the bound.
  if (!(std::fabs(*lat) <= 90) || !(std::fabs(*lon) <= 180)) return std::nullopt;
  return std::pair{*lat, *lon};
}

std::optional<std::string> permission_target(const QString& app_id_input, const std::optional<device::Detail>& detail) {
  const QString typed = trimmed(app_id_input);
  if (!typed.isEmpty()) return typed.toStdString();
  if (detail && detail->foreground) return detail->foreground->id;
  return std::nullopt;
}

DrawerEnabled drawer_enabled(device::Platform platform, const std::optional<device::Detail>& detail, bool action_busy,
                             bool visible, bool has_stream, const DrawerInputs& inputs) {
  DrawerEnabled e;
  e.disabled = action_busy || !detail || !visible;
  const bool on = !e.disabled;
  const bool ios = platform == device::Platform::Ios;
  e.open_url = on && !trimmed(inputs.url).isEmpty();
  e.launch = on && !trimmed(inputs.launch).isEmpty();
  e.liquid_glass = on && ios && detail->settings.liquid_glass_tinted.has_value();
  e.location_set = on && valid_coordinates(inputs.latitude, inputs.longitude).has_value();
  e.permission = on && permission_target(inputs.app_id, detail).has_value();
  e.push = on && ios && detail->foreground.has_value() && !trimmed(inputs.alert).isEmpty();
  e.ax_overlay = has_stream;
  return e;
}

DeviceDrawer::DeviceDrawer(DeviceView& view) : QObject(&view), view_(view) {}

void DeviceDrawer::set_input(QString& field, const QString& text) {
  if (field == text) return;
  field = text;
  emit changed();
}

QString DeviceDrawer::launch_placeholder() const {
  return view_.device().platform == device::Platform::Ios ? "Bundle ID to launch" : "Package name to launch";
}

DrawerEnabled DeviceDrawer::enabled() const {
  return drawer_enabled(view_.device().platform, view_.current_detail(), view_.action_busy(), view_.visible(),
                        view_.has_stream(), inputs_);
}

QString DeviceDrawer::foreground() const {
  const auto& d = view_.current_detail();
  return d && d->foreground ? QString::fromStdString(d->foreground->id) : QString();
}

int DeviceDrawer::appearance() const {
  const auto& d = view_.current_detail();
  return d && d->settings.dark ? int(*d->settings.dark) : -1;
}

int DeviceDrawer::liquid_glass() const {
  const auto& d = view_.current_detail();
  return d && d->settings.liquid_glass_tinted ? int(*d->settings.liquid_glass_tinted) : -1;
}

int DeviceDrawer::text_size() const {
  const auto& d = view_.current_detail();
  return d && d->settings.text_size ? int(*d->settings.text_size) : -1;
}

int DeviceDrawer::color_filter() const {
  const auto& d = view_.current_detail();
  return d && d->settings.color_filter ? int(*d->settings.color_filter) : -1;
}

QString DeviceDrawer::text_size_label() const {
  const int i = text_size();
  return i < 0 ? "Unknown" : kTextSizeLabels[i];
}

QString DeviceDrawer::color_filter_label() const {
  const int i = color_filter();
  return i < 0 ? "Unknown" : kColorFilterLabels[i];
}

QString DeviceDrawer::permission_label() const {
  for (const auto& p : permission_choices(view_.device().platform))
    if (chosen_permission_ == p.name) return p.label;
  return "Camera";
}

QVariantList DeviceDrawer::permission_choices_list() const {
  QVariantList out;
  int i = 0;
  for (const auto& p : permission_choices(view_.device().platform))
    out << QVariantMap{{"value", i++}, {"label", QString::fromLatin1(p.label)}};
  return out;
}

int DeviceDrawer::permission_index() const {
  const auto& choices = permission_choices(view_.device().platform);
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (chosen_permission_ == choices[i].name) return int(i);
  return 0;
}

QVariantList DeviceDrawer::preset_choices() const {
  QVariantList out;
  int i = 0;
  for (const auto& p : location_presets()) out << QVariantMap{{"value", i++}, {"label", QString::fromLatin1(p.name)}};
  return out;
}

QString DeviceDrawer::diagnostics() const {
  const auto text = view_.calls().host_diagnostics();
  return text ? QString::fromStdString(*text) : QString();
}

void DeviceDrawer::send(device::ActionVariant action) { view_.run_action(device::Action{std::move(action)}); }

void DeviceDrawer::terminate() {
  if (disabled() || foreground().isEmpty()) return;
  send(device::action::TerminateApp{foreground().toStdString()});
}

void DeviceDrawer::relaunch() {
  if (disabled() || foreground().isEmpty()) return;
  send(device::action::LaunchApp{foreground().toStdString()});
}

void DeviceDrawer::openUrl() {
  if (!open_url_enabled()) return;
  send(device::action::OpenUrl{trimmed(inputs_.url).toStdString()});
  set_url({});
}

void DeviceDrawer::launchApp() {
  if (!launch_enabled()) return;
  send(device::action::LaunchApp{trimmed(inputs_.launch).toStdString()});
  set_launch({});
}

void DeviceDrawer::setAppearance(bool dark) {
  if (!disabled()) send(device::action::SetAppearance{dark});
}

void DeviceDrawer::setTextSize(int size) {
  if (!disabled() && size >= 0 && size <= 3) send(device::action::SetTextSize{device::TextSize(size)});
}

void DeviceDrawer::setOrientation(int orientation) {
  if (!disabled() && orientation >= 0 && orientation <= 3)
    send(device::action::SetOrientation{device::Orientation(orientation)});
}

void DeviceDrawer::setLiquidGlass(bool tinted) {
  if (liquid_glass_enabled()) send(device::action::SetLiquidGlass{tinted});
}

void DeviceDrawer::setColorFilter(int filter) {
  if (!disabled() && filter >= 0 && filter <= 4) send(device::action::SetColorFilter{device::ColorFilter(filter)});
}

void DeviceDrawer::toggle(int kind) {
  if (disabled() || kind < 0 || kind > 5) return;
  const auto value = toggle_value(view_.device().platform, view_.current_detail(), DeviceToggle(kind));
  if (!value) return;
  send(device::action::SetToggle{DeviceToggle(kind), !*value});
}

void DeviceDrawer::choosePreset(int index) {
  const auto& presets = location_presets();
  if (disabled() || index < 0 || index >= int(presets.size())) return;
  const auto& p = presets[index];
  set_latitude(shortest(p.latitude));
  set_longitude(shortest(p.longitude));
  send(device::action::SetLocation{p.latitude, p.longitude});
}

void DeviceDrawer::setLocation() {
  if (disabled()) return;
  const auto c = valid_coordinates(inputs_.latitude, inputs_.longitude);
  if (c) send(device::action::SetLocation{c->first, c->second});
}

void DeviceDrawer::clearLocation() {
  if (disabled() || view_.device().platform != device::Platform::Ios) return;
  set_latitude({});
  set_longitude({});
  send(device::action::ClearLocation{});
}

void DeviceDrawer::choosePermission(int index) {
  const auto& choices = permission_choices(view_.device().platform);
  if (disabled() || index < 0 || index >= int(choices.size())) return;
  chosen_permission_ = choices[index].name;
  emit changed();
}

void DeviceDrawer::decidePermission(const QString& decision) {
  if (disabled()) return;
  const auto target = permission_target(inputs_.app_id, view_.current_detail());
  if (!target) return;
  send(device::action::SetPermission{*target, chosen_permission_, decision.toStdString()});
}

void DeviceDrawer::sendPush() {
  if (!push_enabled()) return;
  send(device::action::SendPush{foreground().toStdString(), trimmed(inputs_.alert).toStdString()});
  set_alert({});
}

}  // namespace qc::ui
