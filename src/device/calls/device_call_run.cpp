#include "device/calls/device_call_run.h"

#include "agents/core/agent_image.h"
#include "device/ax/ax_tree.h"
#include "device/calls/local_device_detail.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/device_sessions.h"
#include "device/mod/hub/device_support.h"

namespace qc::device {

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Result<json::Value> as_value(Result<State> state) {
  if (!state) return Failure(state.error().text());
  return state->serialize();
}

Result<json::Value> as_value(Result<Detail> detail) {
  if (!detail) return Failure(detail.error().text());
  return detail->serialize();
}

json::Value action_value(const remote::DeviceAction& action) {
  if (action.data.is_null()) return json::Value(action.name);
  json::Value out = json::Value::object();
  out[action.name] = action.data;
  return out;
}

}  // namespace

Result<json::Value> run_device_call(DeviceHost& host, const DeviceCallServices& services, const remote::DeviceCall& call) {
  using remote::DeviceCall;
  return std::visit(
      Overloaded{
          [&](const DeviceCall::Watch&) -> Result<json::Value> { return current_device_state(host).serialize(); },
          [&](const DeviceCall::List&) -> Result<json::Value> { return refresh_device_support(host).serialize(); },
          [&](const DeviceCall::Configure& c) -> Result<json::Value> {
            if (services.store_settings) services.store_settings(c.enabled, c.agent_access, c.onboarding);
            return as_value(apply_device_configuration(host, c.agent_access));
          },
          [&](const DeviceCall::Retry&) -> Result<json::Value> { return retry_device_support(host).serialize(); },
          [&](const DeviceCall::Open& c) -> Result<json::Value> {
            auto session = open_device(host, c.thread, c.device, c.boot);
            if (!session) return Failure(session.error().text());
            return session->serialize();
          },
          [&](const DeviceCall::Close& c) -> Result<json::Value> {
            if (auto closed = close_device_local(host, c.thread, c.device, c.shutdown); !closed)
              return Failure(closed.error().text());
            return json::Value();
          },
          [&](const DeviceCall::Detail& c) -> Result<json::Value> {
            return as_value(read_local_device_detail(host, c.device, services.runner));
          },
          [&](const DeviceCall::Action& c) -> Result<json::Value> {
            auto action = Action::deserialize(action_value(c.action));
            if (!action) return Failure(action.error().text());
            return as_value(run_local_device_action(host, c.device, *action, services.runner));
          },
          [&](const DeviceCall::Screenshot& c) -> Result<json::Value> {
            auto shot = capture_device_screenshot(host, c.device);
            if (!shot) return Failure(shot.error().text());
            return json::Value(encode_base64(shot->bytes));
          },
          [&](const DeviceCall::Accessibility& c) -> Result<json::Value> {
            auto elements = services.accessibility ? services.accessibility(host, c.device)
                                                   : read_accessibility_tree(host, c.device);
            if (!elements) return Failure(elements.error().text());
            return serialize_list(*elements);
          },
      },
      call.kind);
}

}  // namespace qc::device
