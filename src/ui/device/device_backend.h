#pragma once
// The machine a device view, panel or setup works with: this machine (its device host) or a
// linked machine (the device side of its link). The same calls list, open, close, retry and
// configure devices on either; they block, so views run them as long jobs (`run`) and take the
// result back on the UI thread, dropped when the view has gone.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/result.h"
#include "device/mod/device_records.h"
#include "jobs/jobs.h"
#include "remote/protocol/device_call.h"
#include "remote/remote_device_link.h"

namespace qc::device {
class DeviceHost;
}

namespace qc::ui {

// The three switches of a configure call; none leaves a setting as it is.
struct DeviceConfiguration {
  std::optional<bool> device_support;
  std::optional<bool> agent_access;
  std::optional<bool> setup_completed;
  bool operator==(const DeviceConfiguration&) const = default;
};

// A linked machine as the device calls reach it.
struct LinkedDevices {
  std::string host_id;  // its entry in the device watch
  std::string label;    // its name as the user knows it
  std::shared_ptr<remote::RemoteDeviceLink> link;
};

// What the calls on this machine need: its device host, and the settings writer that stores a
// configuration on the UI thread before the job applies it.
struct LocalDevices {
  device::DeviceHost* host = nullptr;
  std::function<void(const DeviceConfiguration&)> store;
};

class DeviceBackend {
 public:
  DeviceBackend() = default;
  DeviceBackend(LocalDevices local, jobs::Jobs* jobs) : local_(std::move(local)), jobs_(jobs) {}
  DeviceBackend(std::shared_ptr<const LinkedDevices> linked, jobs::Jobs* jobs)
      : linked_(std::move(linked)), jobs_(jobs) {}

  bool is_local() const { return !linked_; }
  // The watch's key: none for this machine.
  std::optional<std::string> host_id() const;
  // "This machine", or the linked machine's label.
  std::string label() const;
  const LinkedDevices* linked() const { return linked_.get(); }
  device::DeviceHost* local_host() const { return local_.host; }
  jobs::Jobs* jobs() const { return jobs_; }

  // The calls, blocking their thread. A failure is its text with its causes.
  void list() const;
  Result<device::DeviceSession> open(const std::string& thread, const std::string& device, bool boot) const;
  Result<void> close(const std::string& thread, const std::optional<std::string>& device, bool shutdown) const;
  void retry() const;
  // On this machine the settings must be stored first (`configure_in_background` does).
  Result<void> configure(const DeviceConfiguration& values) const;

  // What a linked machine is sent for each call.
  static remote::DeviceCall open_call(const std::string& thread, const std::string& device, bool boot);
  static remote::DeviceCall close_call(const std::string& thread, const std::optional<std::string>& device,
                                       bool shutdown);
  static remote::DeviceCall configure_call(const DeviceConfiguration& values);

  // Runs `work(backend)` on a long job; `done(result)` runs on the receiver's thread while it lives.
  template <class Work, class Done>
  void run(const char* name, QObject* receiver, Work work, Done done) const {
    if (!jobs_) return;
    jobs_->run_long(name, receiver, [backend = *this, work = std::move(work)]() mutable { return work(backend); },
                    [guard = QPointer<QObject>(receiver), done = std::move(done)](auto&&... result) mutable {
                      if (guard) done(std::forward<decltype(result)>(result)...);
                    });
  }
  // Stores the settings (this machine) on the calling thread, then configures on a long job.
  void configure_in_background(QObject* receiver, DeviceConfiguration values,
                               std::function<void(std::optional<std::string> failure)> done) const;

 private:
  remote::DeviceReply linked_call(remote::DeviceCall call) const;

  std::shared_ptr<const LinkedDevices> linked_;
  LocalDevices local_;
  jobs::Jobs* jobs_ = nullptr;
};

// The reply to "open" read as a session; a session of another host than the machine's own
// ("local" in its records) is refused.
Result<device::DeviceSession> read_open_reply(const std::string& label, const Result<json::Value>& reply);

}  // namespace qc::ui
