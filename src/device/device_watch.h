#pragma once
// The app-wide device state of this machine as the views read it, fed by the device host's events,
// and what the settings window asks of device support.

#include <QObject>

#include <functional>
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

class DeviceWatch : public QObject {
  Q_OBJECT
 public:
  explicit DeviceWatch(QObject* parent = nullptr);

  const DeviceState& state() const { return state_; }
  // The device host's report; `changed` follows when it differs.
  void set_state(DeviceState state);
  // This machine's summary, when the host has reported it.
  const HostSummary* local_host() const;
  int machine_count() const { return int(state_.hosts.size()); }

 signals:
  void changed();

 private:
  DeviceState state_;
};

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
