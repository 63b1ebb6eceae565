#include "device/stream/ios_screen_config.h"

#include "json/json.h"

namespace qc::device {

std::optional<Orientation> screen_orientation_from_name(std::string_view name) {
  static constexpr std::string_view names[] = {"portrait", "landscape_left", "portrait_upside_down",
                                               "landscape_right"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    if (name == names[i]) return static_cast<Orientation>(i);
  return std::nullopt;
}

Result<IosScreenConfig> parse_ios_screen_config(std::string_view text) {
  json::ReadOptions options;
  options.duplicates = json::Duplicates::keep;
  // The size and orientation may not repeat; the helper's other members are skipped.
  options.reject_duplicate = [](std::span<const json::PathStep> path, std::string_view key) {
    return path.empty() && (key == "width" || key == "height" || key == "orientation");
  };
  auto parsed = json::read(text, options);
  if (!parsed) return Failure(parsed.error.text());
  IosScreenConfig config;
  std::optional<bool> unavailable;
  json::ObjectReader r(*parsed.value, "struct IosScreenConfig", {"width", "height", "orientation", "inputUnavailable"});
  r.required("width", config.width);
  r.required("height", config.height);
  r.required("orientation", config.orientation);
  r.optional("inputUnavailable", unavailable);
  if (auto e = r.finish()) return Failure(*e);
  config.input_unavailable = unavailable.value_or(false);
  return config;
}

}  // namespace qc::device
