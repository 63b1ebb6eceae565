// DeviceCall's description, and the device action it may carry.
#include "remote/protocol/device_call.h"

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace calls {

using P = Presence;
using DC = DeviceCall;
using Kind = DC::Kind;

// A text names an action without data; an object with one member names it and holds its data.
struct ActionKind {
  static Error read(const Value& v, DeviceAction& out) {
    if (v.is_string()) {
      out = DeviceAction{v.get_ref<const std::string&>(), Value()};
      return std::nullopt;
    }
    if (v.is_object()) {
      if (v.size() != 1) return json::invalid_value(v, "map with a single key");
      std::optional<Value> data;
      if (auto e = AnyValue::read(v.begin().value(), data)) return e;
      out = DeviceAction{v.begin().key(), data ? std::move(*data) : Value()};
      return std::nullopt;
    }
    return json::invalid_type(v, json::expect::enumeration);
  }
  static Error write(std::string& out, const DeviceAction& in) {
    if (in.data.is_null()) {
      json::append_string(out, in.name);
      return std::nullopt;
    }
    out += '{';
    json::append_string(out, in.name);
    out += ':';
    json::append_compact(out, in.data);
    out += '}';
    return std::nullopt;
  }
};

constexpr std::array<Member<DC::Configure>, 3> kConfigure{
    member<&DC::Configure::enabled, OptFlag>("enabled", P::optional),
    member<&DC::Configure::agent_access, OptFlag>("agent_access", P::optional),
    member<&DC::Configure::onboarding, OptFlag>("onboarding", P::optional)};
constexpr std::array<Member<DC::Open>, 3> kOpen{member<&DC::Open::thread, Text>("thread", P::required),
                                                member<&DC::Open::device, Text>("device", P::required),
                                                member<&DC::Open::boot, Flag>("boot", P::required)};
constexpr std::array<Member<DC::Close>, 3> kClose{member<&DC::Close::thread, Text>("thread", P::required),
                                                  member<&DC::Close::device, OptText>("device", P::optional),
                                                  member<&DC::Close::shutdown, Flag>("shutdown", P::required)};
constexpr std::array<Member<DC::Detail>, 1> kDetail{member<&DC::Detail::device, Text>("device", P::required)};
constexpr std::array<Member<DC::Action>, 2> kAction{member<&DC::Action::device, Text>("device", P::required),
                                                    member<&DC::Action::action, ActionKind>("action", P::required)};
constexpr std::array<Member<DC::Screenshot>, 1> kScreenshot{
    member<&DC::Screenshot::device, Text>("device", P::required)};
constexpr std::array<Member<DC::Accessibility>, 1> kAccessibility{
    member<&DC::Accessibility::device, Text>("device", P::required)};

template <class T>
using V = VariantOf<Kind, T>;

constexpr std::array<Variant<Kind>, 10> kVariants{
    unit_variant<Kind, DC::Watch>("watch", "Watch"),
    unit_variant<Kind, DC::List>("list", "List"),
    V<DC::Configure>::make<kConfigure>("configure", "Configure"),
    unit_variant<Kind, DC::Retry>("retry", "Retry"),
    V<DC::Open>::make<kOpen>("open", "Open"),
    V<DC::Close>::make<kClose>("close", "Close"),
    V<DC::Detail>::make<kDetail>("detail", "Detail"),
    V<DC::Action>::make<kAction>("action", "Action"),
    V<DC::Screenshot>::make<kScreenshot>("screenshot", "Screenshot"),
    V<DC::Accessibility>::make<kAccessibility>("accessibility", "Accessibility"),
};
static_assert(kVariants.size() == std::variant_size_v<Kind>);

constexpr auto kTags = tags_of(kVariants);

const Union<Kind> the_union{"call", "DeviceCall", true, kVariants, kTags};

}  // namespace calls
}  // namespace wire

std::string_view DeviceCall::tag() const { return wire::calls::the_union.tags[kind.index()]; }

void DeviceCall::serialize(std::string& out) const {
  (void)wire::write_union(out, wire::calls::the_union, kind);  // holds no path: cannot fail
}

RecordResult<DeviceCall> DeviceCall::deserialize(const json::Value& buffered) {
  RecordResult<DeviceCall> result;
  DeviceCall call;
  if (auto e = wire::read_union(wire::calls::the_union, buffered, call.kind)) {
    result.error = std::move(*e);
  } else {
    result.value = std::move(call);
  }
  return result;
}

}  // namespace qc::remote
