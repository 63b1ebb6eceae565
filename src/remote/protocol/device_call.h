#pragma once
// A device request a client sends in a `device` message; tagged by "call". What each call does
// and what its answer holds is the host's device integration's.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "json/json.h"
#include "records/record_types.h"

namespace qc::remote {

// One action on a device: written as its name alone when it has no data, else as an object
// with the one member {name: data}.
struct DeviceAction {
  std::string name;
  json::Value data;  // null: no data
  bool operator==(const DeviceAction&) const = default;
};

struct DeviceCallWatch {
  bool operator==(const DeviceCallWatch&) const = default;
};
struct DeviceCallList {
  bool operator==(const DeviceCallList&) const = default;
};
struct DeviceCallConfigure {
  // None leaves the host's setting as it is.
  std::optional<bool> enabled;
  std::optional<bool> agent_access;
  std::optional<bool> onboarding;
  bool operator==(const DeviceCallConfigure&) const = default;
};
struct DeviceCallRetry {
  bool operator==(const DeviceCallRetry&) const = default;
};
struct DeviceCallOpen {
  std::string thread;
  std::string device;
  bool boot = false;
  bool operator==(const DeviceCallOpen&) const = default;
};
struct DeviceCallClose {
  std::string thread;
  std::optional<std::string> device;  // none: every device of the thread
  bool shutdown = false;
  bool operator==(const DeviceCallClose&) const = default;
};
struct DeviceCallDetail {
  std::string device;
  bool operator==(const DeviceCallDetail&) const = default;
};
struct DeviceCallAction {
  std::string device;
  DeviceAction action;
  bool operator==(const DeviceCallAction&) const = default;
};
struct DeviceCallScreenshot {
  std::string device;
  bool operator==(const DeviceCallScreenshot&) const = default;
};
struct DeviceCallAccessibility {
  std::string device;
  bool operator==(const DeviceCallAccessibility&) const = default;
};

struct DeviceCall {
  using Watch = DeviceCallWatch;
  using List = DeviceCallList;
  using Configure = DeviceCallConfigure;
  using Retry = DeviceCallRetry;
  using Open = DeviceCallOpen;
  using Close = DeviceCallClose;
  using Detail = DeviceCallDetail;
  using Action = DeviceCallAction;
  using Screenshot = DeviceCallScreenshot;
  using Accessibility = DeviceCallAccessibility;

  // Declaration order = variant ordinal = tag order: "watch", "list", "configure", "retry",
  // "open", "close", "detail", "action", "screenshot", "accessibility".
  using Kind = std::variant<Watch, List, Configure, Retry, Open, Close, Detail, Action, Screenshot, Accessibility>;
  Kind kind;

  bool operator==(const DeviceCall&) const = default;

  std::string_view tag() const;

  // Appends the compact object, "call" first, then the members in declaration order.
  void serialize(std::string& out) const;
  // From the buffered value of a `device` message's `call` member.
  static RecordResult<DeviceCall> deserialize(const json::Value& buffered);
};

}  // namespace qc::remote
