#include "device/actions/device_action_run.h"

#include <charconv>

#include "json/json.h"

namespace qc::device {
namespace {

using Strings = std::vector<std::string>;

Failure not_supported(std::string_view label, Platform platform) {
  return Failure("Device " + std::string(label) + " is not supported on " + std::string(wire_name(platform)) + ".");
}

Result<void> done(const Result<std::string>& run) {
  if (!run) return run.error();
  return {};
}

constexpr std::string_view kFontScale[] = {"0.85", "1.0", "1.15", "1.3"};
constexpr std::string_view kContentSize[] = {"small", "large", "extra-extra-large", "accessibility-large"};
constexpr std::string_view kUserRotation[] = {"0", "1", "2", "3"};
constexpr std::string_view kAcceleration[] = {"0:9.81:0", "9.81:0:0", "0:-9.81:0", "-9.81:0:0"};
constexpr std::string_view kFilterValue[] = {"none", "grayscale", "red-green", "green-red", "blue-yellow"};

std::string pick(std::span<const std::string_view> table, auto value) {
  return std::string(table[static_cast<std::size_t>(value)]);
}

std::optional<std::string_view> ios_accessibility_setting(DeviceToggle toggle) {
  switch (toggle) {
    case DeviceToggle::ReduceMotion: return "reduce-motion";
    case DeviceToggle::ReduceTransparency: return "reduce-transparency";
    case DeviceToggle::ShowBorders: return "show-borders";
    case DeviceToggle::VoiceOver: return "voiceover";
    default: return std::nullopt;
  }
}

std::span<const std::string_view> android_permissions(std::string_view name) {
  static constexpr std::string_view camera[] = {"android.permission.CAMERA"};
  static constexpr std::string_view photos[] = {"android.permission.READ_MEDIA_IMAGES",
                                                "android.permission.READ_EXTERNAL_STORAGE"};
  static constexpr std::string_view motion[] = {"android.permission.ACTIVITY_RECOGNITION"};
  static constexpr std::string_view contacts[] = {"android.permission.READ_CONTACTS",
                                                  "android.permission.WRITE_CONTACTS"};
  static constexpr std::string_view calendar[] = {"android.permission.READ_CALENDAR",
                                                  "android.permission.WRITE_CALENDAR"};
  static constexpr std::string_view location[] = {"android.permission.ACCESS_FINE_LOCATION",
                                                   "android.permission.ACCESS_COARSE_LOCATION"};
  static constexpr std::string_view microphone[] = {"android.permission.RECORD_AUDIO"};
  static constexpr std::string_view notifications[] = {"android.permission.POST_NOTIFICATIONS"};
  if (name == "camera") return camera;
  if (name == "photos") return photos;
  if (name == "motion") return motion;
  if (name == "contacts") return contacts;
  if (name == "calendar") return calendar;
  if (name == "location") return location;
  if (name == "microphone") return microphone;
  if (name == "notifications") return notifications;
  return {};
}

bool is_emulator_serial(std::string_view serial) { return serial.substr(0, 9) == "emulator-"; }

Result<void> on_android(const DeviceCommands& c, std::string_view serial, const Action& a) {
  using namespace action;
  constexpr Platform android = Platform::Android;
  return std::visit(
      [&](const auto& v) -> Result<void> {
        using A = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<A, SetAppearance>) {
          return done(run_adb_shell(c, serial, {"cmd", "uimode", "night", v.dark ? "yes" : "no"}, "appearance"));
        } else if constexpr (std::is_same_v<A, SetTextSize>) {
          return done(run_adb_shell(c, serial, {"settings", "put", "system", "font_scale", pick(kFontScale, v.size)},
                                    "text size"));
        } else if constexpr (std::is_same_v<A, SetToggle>) {
          if (v.setting == DeviceToggle::ReduceMotion) {
            for (const char* key : {"animator_duration_scale", "transition_animation_scale", "window_animation_scale"})
              if (auto r = done(run_adb_shell(c, serial, {"settings", "put", "global", key, v.value ? "0" : "1"},
                                              "reduce motion"));
                  !r)
                return r;
            return {};
          }
          if (v.setting == DeviceToggle::NetworkEnabled) {
            const char* verb = v.value ? "enable" : "disable";
            if (auto r = done(run_adb_shell(c, serial, {"svc", "wifi", verb}, "network")); !r) return r;
            return done(run_adb_shell(c, serial, {"svc", "data", verb}, "network"));
          }
          return not_supported("setting", android);
        } else if constexpr (std::is_same_v<A, SetLiquidGlass>) {
          return not_supported("Liquid Glass", android);
        } else if constexpr (std::is_same_v<A, SetColorFilter>) {
          return not_supported("color filter", android);
        } else if constexpr (std::is_same_v<A, SetOrientation>) {
          if (!is_emulator_serial(serial))
            return done(run_adb_shell(c, serial, {"cmd", "window", "user-rotation", "lock", pick(kUserRotation, v.orientation)},
                                      "orientation"));
          // An emulator turns by its simulated accelerometer.
          if (auto r = done(run_adb_shell(c, serial, {"settings", "put", "system", "accelerometer_rotation", "1"},
                                          "orientation"));
              !r)
            return r;
          if (auto r = done(run_adb_shell(c, serial, {"cmd", "window", "user-rotation", "free"}, "orientation")); !r)
            return r;
          return done(run_adb(c, serial, {"emu", "sensor", "set", "acceleration", pick(kAcceleration, v.orientation)},
                              "orientation"));
        } else if constexpr (std::is_same_v<A, SetLocation>) {
          return done(run_adb(c, serial, {"emu", "geo", "fix", location_number(v.longitude), location_number(v.latitude)},
                              "location"));
        } else if constexpr (std::is_same_v<A, ClearLocation>) {
          return {};
        } else if constexpr (std::is_same_v<A, SetPermission>) {
          const auto permissions = android_permissions(v.permission);
          if (permissions.empty()) return not_supported("permission", android);
          const char* verb = v.decision == "grant" ? "grant" : "revoke";
          // A name may cover permissions an Android version does not know: each one's failure is its own.
          for (auto permission : permissions)
            (void)run_adb_shell(c, serial, {"pm", verb, shell_quote(v.app_id), std::string(permission)}, "permission");
          return {};
        } else if constexpr (std::is_same_v<A, OpenUrl>) {
          return done(run_adb_shell(c, serial, {"am", "start", "-a", "android.intent.action.VIEW", "-d", shell_quote(v.url)},
                                    "open url"));
        } else if constexpr (std::is_same_v<A, LaunchApp>) {
          return done(run_adb_shell(c, serial,
                                    {"monkey", "-p", shell_quote(v.app_id), "-c", "android.intent.category.LAUNCHER", "1"},
                                    "launch"));
        } else if constexpr (std::is_same_v<A, TerminateApp>) {
          return done(run_adb_shell(c, serial, {"am", "force-stop", shell_quote(v.app_id)}, "terminate"));
        } else {
          static_assert(std::is_same_v<A, SendPush>);
          return not_supported("push", android);
        }
      },
      a.value);
}

Result<void> on_ios(const DeviceCommands& c, std::string_view udid, const Action& a) {
  using namespace action;
  constexpr Platform ios = Platform::Ios;
  return std::visit(
      [&](const auto& v) -> Result<void> {
        using A = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<A, SetAppearance>) {
          return done(run_simctl(c, udid, {"ui", "appearance", v.dark ? "dark" : "light"}, "appearance"));
        } else if constexpr (std::is_same_v<A, SetTextSize>) {
          return done(run_simctl(c, udid, {"ui", "content_size", pick(kContentSize, v.size)}, "text size"));
        } else if constexpr (std::is_same_v<A, SetToggle>) {
          if (v.setting == DeviceToggle::IncreaseContrast)
            return done(
                run_simctl(c, udid, {"ui", "increase_contrast", v.value ? "enabled" : "disabled"}, "increase contrast"));
          if (auto setting = ios_accessibility_setting(v.setting))
            return done(run_accessibility_helper(c, udid, {"set", std::string(*setting), v.value ? "on" : "off"}));
          return not_supported("setting", ios);
        } else if constexpr (std::is_same_v<A, SetLiquidGlass>) {
          return done(run_accessibility_helper(c, udid, {"set", "liquid-glass", v.tinted ? "tinted" : "clear"}));
        } else if constexpr (std::is_same_v<A, SetColorFilter>) {
          return done(run_accessibility_helper(c, udid, {"set", "color-filter", pick(kFilterValue, v.filter)}));
        } else if constexpr (std::is_same_v<A, SetOrientation>) {
          return not_supported("orientation", ios);
        } else if constexpr (std::is_same_v<A, SetLocation>) {
          return done(run_simctl(c, udid,
                                 {"location", "set", location_number(v.latitude) + "," + location_number(v.longitude)},
                                 "location"));
        } else if constexpr (std::is_same_v<A, ClearLocation>) {
          return done(run_simctl(c, udid, {"location", "clear"}, "location"));
        } else if constexpr (std::is_same_v<A, SetPermission>) {
          if (v.permission == "notifications") {
            if (!c.helpers.serve_sim_script) return Failure(std::string(kServeSimMissing));
            return done(check_device_command(
                c.run(path_text(c.helpers.node), {path_text(*c.helpers.serve_sim_script), "permissions", v.decision,
                                                  "notifications", v.app_id, "-d", std::string(udid)}),
                "permission"));
          }
          return done(run_simctl(c, udid, {"privacy", v.decision, v.permission, v.app_id}, "permission"));
        } else if constexpr (std::is_same_v<A, OpenUrl>) {
          return done(run_simctl(c, udid, {"openurl", v.url}, "open url"));
        } else if constexpr (std::is_same_v<A, LaunchApp>) {
          return done(run_simctl(c, udid, {"launch", v.app_id}, "launch"));
        } else if constexpr (std::is_same_v<A, TerminateApp>) {
          return done(run_simctl(c, udid, {"terminate", v.app_id}, "terminate"));
        } else {
          static_assert(std::is_same_v<A, SendPush>);
          json::Value alert = json::Value::object();
          alert["alert"] = v.text;
          json::Value payload = json::Value::object();
          payload["aps"] = std::move(alert);
          return done(run_simctl(c, udid, {"push", v.app_id, "-"}, "push", json::write_compact(payload)));
        }
      },
      a.value);
}

}  // namespace

std::string location_number(double value) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

Result<void> run_device_action(const DeviceCommands& commands, Platform platform, std::string_view device_id,
                               const Action& action) {
  if (platform == Platform::Android) return on_android(commands, device_id, action);
  return on_ios(commands, device_id, action);
}

}  // namespace qc::device
