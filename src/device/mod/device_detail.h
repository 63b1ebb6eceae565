#pragma once
// A running device's settings, its foreground app, both together (`Detail`), and the elements of
// its accessibility tree: what a device's "detail", "action" and "accessibility" calls answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "json/value_fwd.h"

namespace qc::device {

enum class TextSize : std::uint8_t { Small, Default, Large, ExtraLarge };
enum class ColorFilter : std::uint8_t { None, Grayscale, RedGreen, GreenRed, BlueYellow };
enum class Orientation : std::uint8_t { Portrait, LandscapeLeft, PortraitUpsideDown, LandscapeRight };

std::string_view wire_name(TextSize value);     // "Small", …
std::string_view wire_name(ColorFilter value);  // "None", …
std::string_view wire_name(Orientation value);  // "Portrait", …

// Every field absent until a reading of the device gave it a value.
struct Settings {
  std::optional<bool> dark;
  std::optional<TextSize> text_size;
  std::optional<bool> reduce_motion;
  std::optional<bool> increase_contrast;
  std::optional<bool> reduce_transparency;
  std::optional<bool> show_borders;
  std::optional<bool> voice_over;
  std::optional<bool> liquid_glass_tinted;
  std::optional<ColorFilter> color_filter;  // None: no filter in force
  std::optional<bool> network_enabled;

  bool operator==(const Settings&) const = default;
  json::Value serialize() const;  // all ten keys, null for absent
  static Result<Settings> deserialize(const json::Value& value);
};

struct ForegroundApp {
  std::string id;

  bool operator==(const ForegroundApp&) const = default;
  json::Value serialize() const;
  static Result<ForegroundApp> deserialize(const json::Value& value);
};

struct Detail {
  Settings settings;
  std::optional<ForegroundApp> foreground;  // written as null when absent

  bool operator==(const Detail&) const = default;
  json::Value serialize() const;
  static Result<Detail> deserialize(const json::Value& value);
};

struct AxElement {
  std::string label;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool operator==(const AxElement&) const = default;
  json::Value serialize() const;  // a coordinate that is not finite is written as null
  static Result<AxElement> deserialize(const json::Value& value);
  static Result<std::vector<AxElement>> deserialize_list(const json::Value& value);
};

json::Value serialize_list(const std::vector<AxElement>& elements);

json::Error read_value(const json::Value& value, TextSize& out);
json::Error read_value(const json::Value& value, ColorFilter& out);
json::Error read_value(const json::Value& value, Orientation& out);
json::Error read_value(const json::Value& value, Settings& out);
json::Error read_value(const json::Value& value, ForegroundApp& out);
json::Error read_value(const json::Value& value, Detail& out);
json::Error read_value(const json::Value& value, AxElement& out);

}  // namespace qc::device
