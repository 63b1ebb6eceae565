#pragma once
// A device view's calls answered by the test: the endpoint it says the hub has, and the detail,
// action, screenshot and tree results it gives, each call recorded. A gate holds the blocking
// calls until the test opens it, to see the view while they run.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ui/device/view/device_view_calls.h"

namespace qc::ui::test {

class FakeCalls : public DeviceViewCalls {
 public:
  std::optional<device::StreamEndpoint> endpoint;
  Result<device::Detail> detail_result = device::Detail{};
  Result<device::Detail> action_result = device::Detail{};
  Result<std::string> screenshot_result = std::string("\x89PNG-bytes");
  Result<std::vector<device::AxElement>> ax_result = std::vector<device::AxElement>{};

  std::optional<device::StreamEndpoint> stream_endpoint() override { return endpoint; }

  Result<device::Detail> detail(const std::string&) override {
    wait_gate();
    std::lock_guard lock(mu_);
    ++details;
    return detail_result;
  }
  Result<device::Detail> action(const std::string&, const device::Action& action) override {
    wait_gate();
    std::lock_guard lock(mu_);
    actions.push_back(action);
    return action_result;
  }
  Result<std::string> screenshot(const std::string&) override {
    wait_gate();
    return screenshot_result;
  }
  Result<std::vector<device::AxElement>> accessibility(const std::string&) override {
    std::lock_guard lock(mu_);
    ++ax_reads;
    return ax_result;
  }

  void close_gate() {
    std::lock_guard lock(mu_);
    gate_open_ = false;
  }
  void open_gate() {
    {
      std::lock_guard lock(mu_);
      gate_open_ = true;
    }
    cv_.notify_all();
  }
  std::vector<device::Action> taken_actions() {
    std::lock_guard lock(mu_);
    return actions;
  }
  int detail_reads() {
    std::lock_guard lock(mu_);
    return details;
  }
  int tree_reads() {
    std::lock_guard lock(mu_);
    return ax_reads;
  }

 private:
  void wait_gate() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return gate_open_; });
  }
  std::mutex mu_;
  std::condition_variable cv_;
  bool gate_open_ = true;
  int details = 0;
  int ax_reads = 0;
  std::vector<device::Action> actions;
};

inline device::Detail detail_of(std::optional<bool> dark, std::optional<std::string> foreground = std::nullopt) {
  device::Detail d;
  d.settings.dark = dark;
  d.settings.text_size = device::TextSize::Default;
  d.settings.reduce_motion = false;
  d.settings.network_enabled = true;
  if (foreground) d.foreground = device::ForegroundApp{*foreground};
  return d;
}

}  // namespace qc::ui::test
