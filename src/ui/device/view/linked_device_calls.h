#pragma once
// A device view's calls for a device of a linked machine: its stream reaches the host's device
// hub through the host's link port, and the reads, actions and screenshots are device calls over
// the environment's link, each answer read as the view's own records.

#include <memory>
#include <string>

#include "remote/remote_device_link.h"
#include "ui/device/view/device_view_calls.h"

namespace qc::ui {

class LinkedDeviceCalls : public DeviceViewCalls {
 public:
  // `label`: the machine's name as the user knows it, for unreadable answers.
  LinkedDeviceCalls(std::shared_ptr<remote::RemoteDeviceLink> link, std::string label)
      : link_(std::move(link)), label_(std::move(label)) {}

  // None while the host has not welcomed the link.
  std::optional<device::StreamEndpoint> stream_endpoint() override;
  // "{label} isn't connected."
  std::optional<std::string> no_endpoint_text() const override { return label_ + " isn't connected."; }
  Result<device::Detail> detail(const std::string& device_id) override;
  Result<device::Detail> action(const std::string& device_id, const device::Action& action) override;
  Result<std::string> screenshot(const std::string& device_id) override;
  Result<std::vector<device::AxElement>> accessibility(const std::string& device_id) override;

 private:
  std::shared_ptr<remote::RemoteDeviceLink> link_;
  std::string label_;
};

// The wire form of a device action: its tag alone, or {tag: data}.
remote::DeviceAction link_action(const device::Action& action);

// Answers as the view's records; "Unreadable answer from {label}: {error}" when they don't read.
Result<device::Detail> read_detail_reply(const std::string& label, const remote::DeviceReply& reply);
Result<std::string> read_screenshot_reply(const std::string& label, const remote::DeviceReply& reply);
Result<std::vector<device::AxElement>> read_accessibility_reply(const std::string& label,
                                                                const remote::DeviceReply& reply);

}  // namespace qc::ui
