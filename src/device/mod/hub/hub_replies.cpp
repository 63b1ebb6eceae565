#include "device/mod/hub/hub_client.h"

#include "json/json.h"

namespace qc::device {

json::Error read_value(const json::Value& value, HubDevice& out) {
  HubDevice d;
  json::ObjectReader r(value, "struct HubDevice", {"id", "name", "version", "platform", "booted", "physical"});
  r.required("id", d.id);
  r.required("name", d.name);
  r.required("version", d.version);
  r.required("platform", d.platform);
  r.required("booted", d.booted);
  r.defaulted("physical", d.physical);
  if (auto e = r.finish()) return e;
  out = std::move(d);
  return std::nullopt;
}

json::Error read_value(const json::Value& value, HubError& out) {
  HubError e;
  json::ObjectReader r(value, "struct HubError", {"message"});
  r.required("message", e.message);
  if (auto error = r.finish()) return error;
  out = std::move(e);
  return std::nullopt;
}

namespace {

template <class T, class Fill>
Result<T> read_reply(std::string_view text, Fill&& fill) {
  auto parsed = json::read(text);
  if (!parsed) return Failure(parsed.error.text());
  T out;
  if (auto e = fill(*parsed.value, out)) return Failure(*e);
  return out;
}

}  // namespace

Result<HubDeviceList> read_hub_device_list(std::string_view text) {
  return read_reply<HubDeviceList>(text, [](const json::Value& v, HubDeviceList& out) {
    json::ObjectReader r(v, "struct HubDeviceList", {"simulators", "emulators", "errors"});
    r.defaulted("simulators", out.simulators);
    r.defaulted("emulators", out.emulators);
    r.defaulted("errors", out.errors);
    return r.finish();
  });
}

Result<HubActionResult> read_hub_action_result(std::string_view text) {
  return read_reply<HubActionResult>(text, [](const json::Value& v, HubActionResult& out) {
    json::ObjectReader r(v, "struct HubActionResult", {"ok", "error", "serial", "id"});
    r.required("ok", out.ok);
    r.optional("error", out.error);
    r.optional("serial", out.serial);
    r.optional("id", out.id);
    return r.finish();
  });
}

}  // namespace qc::device
