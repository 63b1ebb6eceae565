#include "device/actions/device_detail_read.h"

#include <charconv>
#include <map>
#include <thread>

#include "json/json.h"

namespace qc::device {
namespace {

constexpr std::string_view kBlank = " \t\n\r\f\v";

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlank) - first + 1));
}

std::optional<std::string> trimmed_output(const Result<std::string>& run) {
  if (!run) return std::nullopt;
  return trim(*run);
}

// A decimal number: optional sign, digits with an optional fraction and exponent, nothing else.
std::optional<double> decimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::string_view body = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.')) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> scale(const std::optional<std::string>& output) {
  if (!output || output->empty() || *output == "null") return std::nullopt;
  return decimal(*output);
}

std::optional<bool> on_off(const std::map<std::string, std::string>& status, const char* key) {
  auto it = status.find(key);
  if (it == status.end()) return std::nullopt;
  if (it->second == "on") return true;
  if (it->second == "off") return false;
  return std::nullopt;
}

}  // namespace

namespace reading {

std::optional<bool> ios_dark(const std::optional<std::string>& appearance) {
  if (appearance == "dark") return true;
  if (appearance == "light") return false;
  return std::nullopt;
}

std::optional<TextSize> ios_text_size(const std::optional<std::string>& content_size) {
  if (!content_size || content_size->empty()) return std::nullopt;
  const std::string& s = *content_size;
  if (s == "small" || s == "medium" || s == "extra-small") return TextSize::Small;
  if (s == "large") return TextSize::Default;
  if (s == "extra-extra-large") return TextSize::Large;
  if (s.starts_with("accessibility")) return TextSize::ExtraLarge;
  if (s.find("extra") != std::string::npos) return TextSize::Large;
  return TextSize::Default;
}

std::optional<bool> ios_increase_contrast(const std::optional<std::string>& output) {
  if (!output) return std::nullopt;
  return *output == "enabled";
}

void ios_accessibility_status(const std::optional<std::string>& status, Settings& settings) {
  if (!status) return;
  auto parsed = json::read(*status);
  if (!parsed || !parsed.value->is_object()) return;
  std::map<std::string, std::string> members;
  for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it) {
    if (!it.value().is_string()) return;
    members[it.key()] = it.value().get<std::string>();
  }
  settings.reduce_motion = on_off(members, "reduce-motion");
  settings.reduce_transparency = on_off(members, "reduce-transparency");
  settings.show_borders = on_off(members, "show-borders");
  settings.voice_over = on_off(members, "voiceover");
  settings.liquid_glass_tinted.reset();
  if (auto it = members.find("liquid-glass"); it != members.end()) {
    if (it->second == "tinted") settings.liquid_glass_tinted = true;
    if (it->second == "clear") settings.liquid_glass_tinted = false;
  }
  settings.color_filter.reset();
  if (auto it = members.find("color-filter"); it != members.end()) {
    static constexpr std::pair<std::string_view, ColorFilter> filters[] = {
        {"none", ColorFilter::None},         {"grayscale", ColorFilter::Grayscale},
        {"red-green", ColorFilter::RedGreen}, {"green-red", ColorFilter::GreenRed},
        {"blue-yellow", ColorFilter::BlueYellow}};
    for (const auto& [name, filter] : filters)
      if (it->second == name) settings.color_filter = filter;
  }
}

std::optional<bool> android_dark(const std::optional<std::string>& night_mode) {
  if (!night_mode) return std::nullopt;
  if (night_mode->find("yes") != std::string::npos) return true;
  if (night_mode->find("no") != std::string::npos) return false;
  return std::nullopt;
}

std::optional<TextSize> android_text_size(const std::optional<std::string>& font_scale) {
  const auto value = scale(font_scale);
  if (!value) return std::nullopt;
  if (*value <= 0.9) return TextSize::Small;
  if (*value >= 1.25) return TextSize::ExtraLarge;
  if (*value >= 1.1) return TextSize::Large;
  return TextSize::Default;
}

std::optional<bool> android_reduce_motion(const std::optional<std::string>& animator_scale) {
  const auto value = scale(animator_scale);
  if (!value) return std::nullopt;
  return *value == 0;
}

std::optional<bool> android_network(const std::optional<std::string>& wifi_on) {
  if (wifi_on == "1") return true;
  if (wifi_on == "0") return false;
  return std::nullopt;
}

std::optional<ForegroundApp> android_foreground(const std::optional<std::string>& windows) {
  if (!windows) return std::nullopt;
  std::string_view rest = *windows;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string line = trim(raw);
    std::string_view text;
    if (line.starts_with("mCurrentFocus="))
      text = std::string_view(line).substr(14);
    else if (line.starts_with("mFocusedApp="))
      text = std::string_view(line).substr(12);
    else
      continue;
    const auto user = text.find(" u");
    if (user == std::string_view::npos) continue;
    text.remove_prefix(user + 2);
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && kBlank.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0) continue;
    const std::string_view before = text.substr(0, slash);
    const std::string_view id = before.substr(0, before.find_first_of(kBlank));
    if (id.empty()) continue;
    return ForegroundApp{std::string(id)};
  }
  return std::nullopt;
}

}  // namespace reading

std::optional<std::string> adb_shell_text(const DeviceCommands& commands, std::string serial,
                                          std::vector<std::string> args) {
  const std::string label = args.empty() ? std::string() : args.front();
  return trimmed_output(run_adb_shell(commands, serial, std::move(args), label));
}

Detail read_device_detail(const DeviceCommands& commands, Platform platform, std::string_view device_id) {
  Detail detail;
  Settings& s = detail.settings;
  if (platform == Platform::Ios) {
    s.dark = reading::ios_dark(trimmed_output(run_simctl(commands, device_id, {"ui", "appearance"}, "appearance")));
    s.text_size =
        reading::ios_text_size(trimmed_output(run_simctl(commands, device_id, {"ui", "content_size"}, "text size")));
    s.increase_contrast = reading::ios_increase_contrast(
        trimmed_output(run_simctl(commands, device_id, {"ui", "increase_contrast"}, "increase contrast")));
    reading::ios_accessibility_status(trimmed_output(run_accessibility_helper(commands, device_id, {"status"})), s);
    return detail;
  }
  const std::vector<std::vector<std::string>> reads = {
      {"cmd", "uimode", "night"},
      {"settings", "get", "system", "font_scale"},
      {"settings", "get", "global", "animator_duration_scale"},
      {"settings", "get", "global", "wifi_on"},
      {"dumpsys", "window"},
  };
  std::vector<std::optional<std::string>> outputs(reads.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    try {
      threads.emplace_back([&commands, &outputs, i, serial = std::string(device_id), args = reads[i]]() mutable {
        try {
          outputs[i] = adb_shell_text(commands, std::move(serial), std::move(args));
        } catch (...) {
          outputs[i].reset();  // a read that ends abnormally counts as a failed command
        }
      });
    } catch (const std::system_error&) {
      threads.emplace_back();  // no thread to be had: that read failed
    }
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
  s.dark = reading::android_dark(outputs[0]);
  s.text_size = reading::android_text_size(outputs[1]);
  s.reduce_motion = reading::android_reduce_motion(outputs[2]);
  s.network_enabled = reading::android_network(outputs[3]);
  detail.foreground = reading::android_foreground(outputs[4]);
  return detail;
}

}  // namespace qc::device
