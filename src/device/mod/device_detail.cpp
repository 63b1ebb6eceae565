#include "device/mod/device_detail.h"

#include "device/mod/read_whole.h"
#include "json/json.h"

namespace qc::device {
namespace {

using detail::read_whole;

constexpr std::string_view kTextSizeNames[] = {"Small", "Default", "Large", "ExtraLarge"};
constexpr std::string_view kColorFilterNames[] = {"None", "Grayscale", "RedGreen", "GreenRed", "BlueYellow"};
constexpr std::string_view kOrientationNames[] = {"Portrait", "LandscapeLeft", "PortraitUpsideDown",
                                                  "LandscapeRight"};

template <class T>
json::Value optional_value(const std::optional<T>& value) {
  if (!value) return nullptr;
  if constexpr (std::is_same_v<T, bool>)
    return *value;
  else
    return wire_name(*value);
}

}  // namespace

std::string_view wire_name(TextSize value) { return kTextSizeNames[static_cast<std::size_t>(value)]; }
std::string_view wire_name(ColorFilter value) { return kColorFilterNames[static_cast<std::size_t>(value)]; }
std::string_view wire_name(Orientation value) { return kOrientationNames[static_cast<std::size_t>(value)]; }

json::Error read_value(const json::Value& value, TextSize& out) { return json::read_enum(value, out, kTextSizeNames); }
json::Error read_value(const json::Value& value, ColorFilter& out) {
  return json::read_enum(value, out, kColorFilterNames);
}
json::Error read_value(const json::Value& value, Orientation& out) {
  return json::read_enum(value, out, kOrientationNames);
}

// Settings

json::Value Settings::serialize() const {
  json::Value v = json::Value::object();
  v["dark"] = optional_value(dark);
  v["text_size"] = optional_value(text_size);
  v["reduce_motion"] = optional_value(reduce_motion);
  v["increase_contrast"] = optional_value(increase_contrast);
  v["reduce_transparency"] = optional_value(reduce_transparency);
  v["show_borders"] = optional_value(show_borders);
  v["voice_over"] = optional_value(voice_over);
  v["liquid_glass_tinted"] = optional_value(liquid_glass_tinted);
  v["color_filter"] = optional_value(color_filter);
  v["network_enabled"] = optional_value(network_enabled);
  return v;
}
Result<Settings> Settings::deserialize(const json::Value& value) { return read_whole<Settings>(value); }
json::Error read_value(const json::Value& value, Settings& out) {
  Settings r;
  json::ObjectReader reader(value, "struct Settings",
                            {"dark", "text_size", "reduce_motion", "increase_contrast", "reduce_transparency",
                             "show_borders", "voice_over", "liquid_glass_tinted", "color_filter", "network_enabled"});
  reader.optional("dark", r.dark)
      .optional("text_size", r.text_size)
      .optional("reduce_motion", r.reduce_motion)
      .optional("increase_contrast", r.increase_contrast)
      .optional("reduce_transparency", r.reduce_transparency)
      .optional("show_borders", r.show_borders)
      .optional("voice_over", r.voice_over)
      .optional("liquid_glass_tinted", r.liquid_glass_tinted)
      .optional("color_filter", r.color_filter)
      .optional("network_enabled", r.network_enabled);
  if (auto e = reader.finish()) return e;
  out = r;
  return std::nullopt;
}

// ForegroundApp

json::Value ForegroundApp::serialize() const {
  json::Value v = json::Value::object();
  v["id"] = id;
  return v;
}
Result<ForegroundApp> ForegroundApp::deserialize(const json::Value& value) {
  return read_whole<ForegroundApp>(value);
}
json::Error read_value(const json::Value& value, ForegroundApp& out) {
  ForegroundApp r;
  json::ObjectReader reader(value, "struct ForegroundApp", {"id"});
  reader.required("id", r.id);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// Detail

json::Value Detail::serialize() const {
  json::Value v = json::Value::object();
  v["settings"] = settings.serialize();
  v["foreground"] = foreground ? foreground->serialize() : json::Value(nullptr);
  return v;
}
Result<Detail> Detail::deserialize(const json::Value& value) { return read_whole<Detail>(value); }
json::Error read_value(const json::Value& value, Detail& out) {
  Detail r;
  json::ObjectReader reader(value, "struct Detail", {"settings", "foreground"});
  reader.required("settings", r.settings).optional("foreground", r.foreground);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// AxElement

json::Value AxElement::serialize() const {
  // json::f32 keeps a 32-bit value's own shortest text; write_* turn a non-finite one into null.
  json::Value v = json::Value::object();
  v["label"] = label;
  v["x"] = json::f32(x);
  v["y"] = json::f32(y);
  v["width"] = json::f32(width);
  v["height"] = json::f32(height);
  return v;
}
Result<AxElement> AxElement::deserialize(const json::Value& value) { return read_whole<AxElement>(value); }
Result<std::vector<AxElement>> AxElement::deserialize_list(const json::Value& value) {
  return read_whole<std::vector<AxElement>>(value);
}
json::Error read_value(const json::Value& value, AxElement& out) {
  AxElement r;
  json::ObjectReader reader(value, "struct AxElement", {"label", "x", "y", "width", "height"});
  reader.required("label", r.label)
      .required("x", r.x)
      .required("y", r.y)
      .required("width", r.width)
      .required("height", r.height);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

json::Value serialize_list(const std::vector<AxElement>& elements) {
  json::Value out = json::Value::array();
  for (const auto& element : elements) out.push_back(element.serialize());
  return out;
}

}  // namespace qc::device
