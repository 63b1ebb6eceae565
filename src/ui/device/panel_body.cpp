#include "ui/device/panel_body.h"

#include <algorithm>

namespace qc::ui {

using device::HostStatus;
using device::Platform;

namespace {

enum Role { IdRole = Qt::UserRole + 1, NameRole, DetailRole, ActionRole, SectionRole, FirstRole };

}  // namespace

const char* section_title(Platform platform) {
  return platform == Platform::Ios ? "iOS Simulators" : "Android Emulators";
}

std::vector<DeviceSection> device_sections(const device::State& state) {
  std::vector<DeviceSection> out;
  for (Platform p : {Platform::Ios, Platform::Android}) {
    DeviceSection section{p, {}};
    for (const auto& d : state.devices)
      if (d.platform == p) section.devices.push_back(d);
    if (section.devices.empty()) continue;
    std::stable_sort(section.devices.begin(), section.devices.end(), [](const auto& a, const auto& b) {
      if (a.booted != b.booted) return a.booted;
      return a.name < b.name;
    });
    out.push_back(std::move(section));
  }
  return out;
}

std::string host_label(const device::State& state, const std::string& host_id) {
  for (const auto& h : state.hosts)
    if (h.id == host_id) return h.label;
  return "Device host";
}

std::string device_row_detail(const device::State& state, const device::DeviceSummary& d) {
  return host_label(state, d.host_id) + " · " + d.version + " · " + (d.booted ? "Running" : "Stopped");
}

std::vector<std::string> starting_device_names(const std::vector<device::BootingEntry>& booting,
                                               const std::string& thread) {
  std::vector<std::string> out;
  for (const auto& b : booting)
    if (b.thread_id == thread) out.push_back(b.device.name);
  return out;
}

std::vector<std::string> panel_notices(const device::State& state, bool active_has_view, const std::string& thread) {
  std::vector<std::string> out;
  if (!active_has_view && state.host_status == HostStatus::Ready && state.host_detail) out.push_back(*state.host_detail);
  const auto names = starting_device_names(state.booting, thread);
  if (!names.empty()) {
    std::string text = "Starting ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    out.push_back(text + "… This can take a minute.");
  }
  return out;
}

PanelBody panel_body(const device::State& state, bool active_has_view, bool active_floating,
                     const std::optional<device::DeviceSummary>& opening) {
  PanelBody body;
  if (active_has_view) {
    body.kind = active_floating ? BodyKind::Floating : BodyKind::View;
    return body;
  }
  if (state.host_status == HostStatus::Disabled || !state.onboarding_completed) {
    body.kind = BodyKind::Setup;
    return body;
  }
  if (opening) {
    body.kind = BodyKind::Loading;
    body.loading = {opening->name, host_label(state, opening->host_id) + " · " + opening->version,
                    opening->booted ? "Opening device…" : "Starting device…", false};
    return body;
  }
  if (state.host_status == HostStatus::Installing) {
    body.kind = BodyKind::Loading;
    body.loading = {"Devices", "", state.host_detail.value_or("Installing device support…"), false};
    return body;
  }
  if (state.host_status == HostStatus::Starting) {
    body.kind = BodyKind::Loading;
    body.loading = {"Devices", "", "Finding devices…", false};
    return body;
  }
  body.kind = BodyKind::List;
  DeviceListBody& list = body.list;
  auto sections = device_sections(state);
  list.empty = sections.empty();
  const bool failed = state.host_status == HostStatus::Failed;
  if (list.empty) {
    list.message = failed ? state.host_detail.value_or("The device hub failed to start.")
                          : "No simulators or emulators were found on this machine.";
    list.retry = failed;
  }
  if (state.host_status == HostStatus::Ready) list.sections = std::move(sections);
  if (state.host_status == HostStatus::Ready) {
    const bool any_android = std::any_of(state.devices.begin(), state.devices.end(),
                                         [](const auto& d) { return d.platform == Platform::Android; });
    bool android_missing = false;
    for (const auto& h : state.hosts)
      for (const auto& p : h.platforms)
        if (p.platform == Platform::Android && !p.available) android_missing = true;
    list.android_hint = !any_android && !android_missing;
  }
  return body;
}

QHash<int, QByteArray> DeviceRowData::role_names() {
  return {{IdRole, "deviceId"},     {NameRole, "name"},       {DetailRole, "detail"},
          {ActionRole, "action"},   {SectionRole, "section"}, {FirstRole, "firstInSection"}};
}

QVariant DeviceRowData::value(int role) const {
  switch (role) {
    case IdRole: return QString::fromStdString(device.id);
    case NameRole: return QString::fromStdString(device.name);
    case DetailRole: return detail;
    case ActionRole: return device.booted ? QStringLiteral("Open") : QStringLiteral("Start");
    case SectionRole: return section;
    case FirstRole: return first_in_section;
    default: return {};
  }
}

std::vector<DeviceRowData> list_rows(const device::State& state, const DeviceListBody& list) {
  std::vector<DeviceRowData> out;
  for (const auto& section : list.sections) {
    bool first = true;
    for (const auto& d : section.devices) {
      out.push_back({d.host_id + "\n" + d.id, d, QString::fromUtf8(section_title(section.platform)), first,
                     QString::fromStdString(device_row_detail(state, d))});
      first = false;
    }
  }
  return out;
}

}  // namespace qc::ui
