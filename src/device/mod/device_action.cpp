#include "device/mod/device_action.h"

#include "json/json.h"

namespace qc::device {
namespace {

constexpr std::string_view kToggleNames[] = {"ReduceMotion", "IncreaseContrast", "ReduceTransparency",
                                             "ShowBorders",  "VoiceOver",        "NetworkEnabled"};
constexpr std::string_view kTags[] = {"set_appearance", "set_text_size", "set_toggle",     "set_liquid_glass",
                                      "set_color_filter", "set_orientation", "set_location", "clear_location",
                                      "set_permission", "open_url",       "launch_app",   "terminate_app",
                                      "send_push"};
static_assert(std::size(kTags) == std::variant_size_v<ActionVariant>);

enum class PayloadKind { none, single, record };

PayloadKind payload_kind(std::size_t index) {
  switch (index) {
    case 2:  // set_toggle
    case 6:  // set_location
    case 8:  // set_permission
    case 12: return PayloadKind::record;  // send_push
    case 7: return PayloadKind::none;     // clear_location
    default: return PayloadKind::single;
  }
}

json::Value payload(const ActionVariant& value) {
  using namespace action;
  return std::visit(
      [](const auto& a) -> json::Value {
        using A = std::decay_t<decltype(a)>;
        json::Value v = json::Value::object();
        if constexpr (std::is_same_v<A, SetAppearance>) return a.dark;
        else if constexpr (std::is_same_v<A, SetTextSize>) return wire_name(a.size);
        else if constexpr (std::is_same_v<A, SetToggle>) {
          v["setting"] = wire_name(a.setting);
          v["value"] = a.value;
        } else if constexpr (std::is_same_v<A, SetLiquidGlass>) return a.tinted;
        else if constexpr (std::is_same_v<A, SetColorFilter>) return wire_name(a.filter);
        else if constexpr (std::is_same_v<A, SetOrientation>) return wire_name(a.orientation);
        else if constexpr (std::is_same_v<A, SetLocation>) {
          v["latitude"] = a.latitude;
          v["longitude"] = a.longitude;
        } else if constexpr (std::is_same_v<A, ClearLocation>) return nullptr;
        else if constexpr (std::is_same_v<A, SetPermission>) {
          v["app_id"] = a.app_id;
          v["permission"] = a.permission;
          v["decision"] = a.decision;
        } else if constexpr (std::is_same_v<A, OpenUrl>) return a.url;
        else if constexpr (std::is_same_v<A, LaunchApp>) return a.app_id;
        else if constexpr (std::is_same_v<A, TerminateApp>) return a.app_id;
        else if constexpr (std::is_same_v<A, SendPush>) {
          v["app_id"] = a.app_id;
          v["text"] = a.text;
        }
        return v;
      },
      value);
}

// A record payload: members with other keys skipped, every field required.
json::Error read_record(const json::Value& v, std::size_t index, ActionVariant& out) {
  using namespace action;
  constexpr std::string_view expected = "struct variant";
  if (!v.is_object()) return json::invalid_type(v, expected);
  switch (index) {
    case 2: {
      SetToggle a;
      json::ObjectReader r(v, expected, {"setting", "value"});
      r.required("setting", a.setting).required("value", a.value);
      if (auto e = r.finish()) return e;
      out = a;
      return std::nullopt;
    }
    case 6: {
      SetLocation a;
      json::ObjectReader r(v, expected, {"latitude", "longitude"});
      r.required("latitude", a.latitude).required("longitude", a.longitude);
      if (auto e = r.finish()) return e;
      out = a;
      return std::nullopt;
    }
    case 8: {
      SetPermission a;
      json::ObjectReader r(v, expected, {"app_id", "permission", "decision"});
      r.required("app_id", a.app_id).required("permission", a.permission).required("decision", a.decision);
      if (auto e = r.finish()) return e;
      out = std::move(a);
      return std::nullopt;
    }
    default: {
      SendPush a;
      json::ObjectReader r(v, expected, {"app_id", "text"});
      r.required("app_id", a.app_id).required("text", a.text);
      if (auto e = r.finish()) return e;
      out = std::move(a);
      return std::nullopt;
    }
  }
}

template <class A, class T>
json::Error read_single(const json::Value& v, T A::*member, ActionVariant& out) {
  A a;
  if (auto e = read_value(v, a.*member)) return e;
  out = std::move(a);
  return std::nullopt;
}

json::Error read_payload(const json::Value& v, std::size_t index, ActionVariant& out) {
  using namespace action;
  switch (index) {
    case 0: return read_single(v, &SetAppearance::dark, out);
    case 1: return read_single(v, &SetTextSize::size, out);
    case 3: return read_single(v, &SetLiquidGlass::tinted, out);
    case 4: return read_single(v, &SetColorFilter::filter, out);
    case 5: return read_single(v, &SetOrientation::orientation, out);
    case 7:
      if (!v.is_null() && !(v.is_object() && v.empty())) return json::invalid_type(v, "unit variant");
      out = ClearLocation{};
      return std::nullopt;
    case 9: return read_single(v, &OpenUrl::url, out);
    case 10: return read_single(v, &LaunchApp::app_id, out);
    case 11: return read_single(v, &TerminateApp::app_id, out);
    default: return read_record(v, index, out);
  }
}

std::optional<std::size_t> tag_index(std::string_view tag) {
  for (std::size_t i = 0; i < std::size(kTags); ++i)
    if (kTags[i] == tag) return i;
  return std::nullopt;
}

}  // namespace

std::string_view wire_name(DeviceToggle value) { return kToggleNames[static_cast<std::size_t>(value)]; }
json::Error read_value(const json::Value& value, DeviceToggle& out) { return json::read_enum(value, out, kToggleNames); }

std::string_view Action::tag() const { return kTags[value.index()]; }

json::Value Action::serialize_value() const {
  if (std::holds_alternative<action::ClearLocation>(value)) return tag();
  json::Value v = json::Value::object();
  v[std::string(tag())] = payload(value);
  return v;
}

void Action::serialize(std::string& out) const { json::append_compact(out, serialize_value()); }

Result<Action> Action::deserialize(const json::Value& value) {
  Action out;
  if (auto e = read_value(value, out)) return Failure(std::move(*e));
  return out;
}

json::Error read_value(const json::Value& value, Action& out) {
  const json::Value* body = nullptr;
  std::string tag;
  if (value.is_string()) {
    tag = value.get<std::string>();
  } else if (value.is_object()) {
    if (value.size() != 1) return json::invalid_value(value, "map with a single key");
    tag = value.begin().key();
    body = &value.begin().value();
  } else {
    return json::invalid_type(value, json::expect::enumeration);
  }
  const auto index = tag_index(tag);
  if (!index) return json::unknown_variant(tag, std::span<const std::string_view>(kTags));
  ActionVariant parsed;
  if (body == nullptr) {
    if (payload_kind(*index) != PayloadKind::none) {
      // a bare name stands for a variant without payload
      return std::string("invalid type: unit variant, expected ") +
             (payload_kind(*index) == PayloadKind::record ? "struct variant" : "newtype variant");
    }
    parsed = action::ClearLocation{};
  } else if (auto e = read_payload(*body, *index, parsed)) {
    return e;
  }
  out.value = std::move(parsed);
  return std::nullopt;
}

}  // namespace qc::device
