#pragma once
// The app-wide device state of every machine that serves devices, fed by the device host's events
// and the linked machines' reports, and what the settings window asks of device support.

#include <QObject>

#include "device/host/device_host.h"
#include "device/mod/device_records.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qc {

enum class HostStatus { Disabled, Ready, Installing, Starting, Idle, Failed };

// One device tool's versions on a host.
struct ToolVersion {
  std::string required;                // the version this program needs
  std::vector<std::string> installed;  // in the order given
  std::optional<std::string> running;
  bool operator==(const ToolVersion&) const = default;
};

// A machine that serves devices; "local" is this one.
struct HostSummary {
  std::string id;
  ToolVersion hub;    // the device hub
  ToolVersion agent;  // the agent device tools
  bool ios = false;
  bool android = false;
  bool operator==(const HostSummary&) const = default;
};

struct DeviceState {
  HostStatus host_status = HostStatus::Disabled;
  bool agent_access = false;
  std::optional<std::string> detail;  // shown when the status is failed
  std::vector<HostSummary> hosts;
  bool operator==(const DeviceState&) const = default;
};

// The device state of every machine that serves devices: this machine's (`local`, a copy of the
// device host's state after each batch of its events) and each linked machine's (`remote`, by
// host id, as its link last reported it). Read and written on the UI thread only.
class DeviceWatch : public QObject {
  Q_OBJECT
 public:
  explicit DeviceWatch(QObject* parent = nullptr);
  ~DeviceWatch() override;

  // Takes a snapshot of the host now and another after each batch of its events.
  void install(device::DeviceHost& host);

  const device::State& local() const { return local_; }
  // This machine's state (no host id), a linked machine's, or the placeholder of a linked machine
  // that has not reported yet.
  device::State host_state(const std::optional<std::string>& host_id) const;
  // Replaces this machine's state; `changed` follows.
  void set_local(device::State state);
  // A linked machine's report: its own summary ("local" in its records) takes `label`.
  void set_remote(const std::string& host_id, device::State state, const std::string& label);
  // The linked machine went away; true when it had an entry.
  bool remove_remote(const std::string& host_id);

  // The settings window's view of this machine.
  const DeviceState& state() const { return summary_; }
  // Sets the settings window's view alone, for a window shown without a device host.
  void set_state(DeviceState state);
  // This machine's summary, when the host has reported it.
  const HostSummary* local_host() const;
  int machine_count() const { return int(summary_.hosts.size()); }

 signals:
  void changed();

 private:
  device::State local_;
  std::map<std::string, device::State> remote_;
  DeviceState summary_;
  std::unique_ptr<device::HostEvents> events_;
};

// The settings window's view of a host state.
DeviceState watch_state(const device::State& state);

// On, off, or as it is.
enum class Wanted { Off, On, Unchanged };

// What the settings window asks of the device tools. Each request runs in the background and
// answers once on the UI thread: none for success, else the failure's text.
class DeviceControls {
 public:
  using Answer = std::function<void(std::optional<std::string> failure)>;
  virtual ~DeviceControls() = default;
  virtual void configure(Wanted device_support, Wanted agent_access, Answer done) = 0;
  // Which simulators and emulators this machine supports.
  virtual void check_support(Answer done) = 0;
  virtual void check_versions(Answer done) = 0;
  // 0 the device hub, 1 the agent device tools.
  virtual void install_tool(int tool, Answer done) = 0;
};

}  // namespace qc
