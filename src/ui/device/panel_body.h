#pragma once
// What a device panel's body shows for its active tab, worked out from the panel's fields and
// its machine's state: the tab's view, the floating placeholder, the setup prompt, a progress
// view, or the simulators and emulators by platform.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <string>
#include <vector>

#include "device/mod/device_records.h"
#include "toolkit/keyed_list_model.h"

namespace qc::ui {

// The progress view, shared with the device view while its stream connects.
struct LoadingView {
  std::string headline;
  std::string detail;  // none shown when empty
  std::string status;
  bool failed = false;
  bool operator==(const LoadingView&) const = default;
};

// One platform's devices, running ones first, then by name in byte order.
struct DeviceSection {
  device::Platform platform = device::Platform::Ios;
  std::vector<device::DeviceSummary> devices;
};
std::vector<DeviceSection> device_sections(const device::State& state);
// "iOS Simulators", "Android Emulators".
const char* section_title(device::Platform platform);

struct DeviceListBody {
  std::vector<DeviceSection> sections;  // shown only while the machine is ready
  bool empty = true;                    // the state lists no device at all
  std::string message;                  // shown when empty
  bool retry = false;
  bool android_hint = false;
};

enum class BodyKind { View, Floating, Setup, Loading, List };

struct PanelBody {
  BodyKind kind = BodyKind::List;
  LoadingView loading;
  DeviceListBody list;
};

// The active tab holds a view (and floats); the device being opened, if any.
PanelBody panel_body(const device::State& state, bool active_has_view, bool active_floating,
                     const std::optional<device::DeviceSummary>& opening);

// The label of the host with that id, "Device host" when none matches.
std::string host_label(const device::State& state, const std::string& host_id);
// "<host> · <version> · Running|Stopped".
std::string device_row_detail(const device::State& state, const device::DeviceSummary& device);
// The names of the devices being started for the thread, in list order.
std::vector<std::string> starting_device_names(const std::vector<device::BootingEntry>& booting,
                                               const std::string& thread);
// The notices over the body: the host's detail (with no view in the active tab, while ready) and
// the starting devices.
std::vector<std::string> panel_notices(const device::State& state, bool active_has_view, const std::string& thread);

// One row of the lists, in section order; the first of a section carries its header.
struct DeviceRowData {
  std::string key_text;  // host id and device id
  device::DeviceSummary device;
  QString section;
  bool first_in_section = false;
  QString detail;
  std::string key() const { return key_text; }
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool operator==(const DeviceRowData&) const = default;
};
using DeviceRowList = toolkit::KeyedListModel<DeviceRowData>;
std::vector<DeviceRowData> list_rows(const device::State& state, const DeviceListBody& list);

}  // namespace qc::ui
