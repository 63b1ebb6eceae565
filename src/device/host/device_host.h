#pragma once
// This machine's device support as one object: its device `State`, the listeners told of every
// change, the locks that keep installs, starts and stops apart, and the hub slot the supervisor
// shares. A service of the device module; tests make their own with their own services.
//
// Lock order, where more than one is held: operation, start, hub (then the hub child's), state.
// The hub and state locks are never held together, and listeners are told after the state lock
// is released.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "device/host/host_files.h"
#include "device/mod/device_records.h"
#include "process/batch_channel.h"
#include "process/environment.h"

namespace qc::device {

// Time as the host's waits see it; tests put long waits on a clock of their own.
class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
  virtual void sleep_for(std::chrono::nanoseconds duration) = 0;
};
std::shared_ptr<HostClock> system_host_clock();

struct DeviceFlags {
  bool device_support = false;
  bool agent_access = false;
  bool onboarding_completed = false;
};

struct HostServices {
  std::optional<std::filesystem::path> data_dir;
  // Read afresh at each question.
  std::function<DeviceFlags()> settings;
  std::shared_ptr<HostClock> clock;
  // The environment children start from; node and npm are found in its PATH.
  process::Environment env;
  // What this machine can run ("ios" first, "android" second), found afresh at each call.
  std::function<std::vector<PlatformAvailability>()> platforms;
  // The device programs' environment (the Android SDK's folders, colours off, …).
  std::function<void(process::Environment&)> tool_environment;
  // The Android SDK's "emulator -list-avds" output, run when Android is available.
  std::function<Result<std::string>()> list_avds;
};

struct DeviceChanged {};
struct DeviceOpened {
  std::string thread_id;
  DeviceSummary device;
};
struct DeviceClosed {
  std::string thread_id;
  std::optional<std::string> device_id;
};
using HostEvent = std::variant<DeviceChanged, DeviceOpened, DeviceClosed>;
using HostEvents = process::BatchReceiver<HostEvent>;

class DeviceHost {
 public:
  explicit DeviceHost(HostServices services);
  ~DeviceHost();  // ends a hub child still running
  DeviceHost(const DeviceHost&) = delete;
  DeviceHost& operator=(const DeviceHost&) = delete;

  const HostServices& services() const { return services_; }

  State snapshot() const;
  // A new listener: `handler` gets every event since its last batch on the receiver's thread.
  // The receiver is the caller's; dropping it unsubscribes at the next publish.
  std::unique_ptr<HostEvents> subscribe(HostEvents::Handler handler);
  void publish(const HostEvent& event);

  void set_host_status(HostStatus status, std::optional<std::string> detail);
  void publish_device_opened(const std::string& thread_id, const DeviceSummary& device);
  void publish_device_closed(const std::string& thread_id, std::optional<std::string> device_id);
  std::vector<DeviceSession> sessions_for_thread(const std::string& thread_id) const;

  HostSummary local_host_summary();
  bool any_platform_available() const;

  // Runs `edit` on the state under the state lock, raises the revision and publishes `Changed`.
  // Never with the hub lock held.
  template <class Edit>
  State edit_state(Edit&& edit) {
    State copy;
    {
      std::lock_guard lock(state_mu_);
      edit(state_);
      ++state_.revision;
      copy = state_;
    }
    publish(DeviceChanged{});
    return copy;
  }

  std::mutex& operation_lock() { return operation_mu_; }
  std::mutex& start_lock() { return start_mu_; }
  const std::shared_ptr<HubSlot>& hub_slot() const { return slot_; }
  std::optional<HubEndpoint> running_hub();
  std::optional<std::filesystem::path> state_dir() const { return device_state_dir(services_.data_dir); }
  // Whether anything was ever started this run, so the quit knows to stop it.
  bool started_anything() const;
  void mark_started();

 private:
  HostServices services_;
  std::shared_ptr<HubSlot> slot_;
  std::mutex operation_mu_;
  std::mutex start_mu_;
  mutable std::mutex state_mu_;
  State state_;
  std::mutex listeners_mu_;
  std::vector<std::shared_ptr<process::BatchSender<HostEvent>>> listeners_;
  std::atomic<bool> started_{false};
};

}  // namespace qc::device
