#include "device/host/sdk/android_sdk.h"

#include <system_error>
#include <vector>

namespace qc::device {
namespace {

namespace fs = std::filesystem;

bool regular_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> nonblank(const process::Environment& env, std::string_view key) {
  auto value = env.get(key);
  if (!value) return std::nullopt;
  constexpr std::string_view space = " \t\n\r\f\v";
  const auto first = value->find_first_not_of(space);
  if (first == std::string::npos) return std::nullopt;
  const auto last = value->find_last_not_of(space);
  return value->substr(first, last - first + 1);
}

std::vector<std::string> path_entries(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find(':', start);
    out.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

AndroidSdk AndroidSdk::at(fs::path root) {
  AndroidSdk sdk;
  sdk.root = std::move(root);
  sdk.adb = regular_file(sdk.root / "platform-tools/adb");
  sdk.emulator = regular_file(sdk.root / "emulator/emulator");
  sdk.avdmanager = regular_file(sdk.root / "cmdline-tools/latest/bin/avdmanager");
  sdk.legacy_avdmanager = !sdk.avdmanager && regular_file(sdk.root / "tools/bin/avdmanager");
  return sdk;
}

std::optional<AndroidSdk> find_android_sdk(const process::Environment& env) {
  auto named = nonblank(env, "ANDROID_HOME");
  if (!named) named = nonblank(env, "ANDROID_SDK_ROOT");
  if (named) return AndroidSdk::at(*named);

  std::vector<fs::path> candidates;
  if (auto home = env.get("HOME"); home && !home->empty()) {
    candidates.push_back(fs::path(*home) / "Library/Android/sdk");
    candidates.push_back(fs::path(*home) / "Android/Sdk");
  }
  if (auto path = env.get("PATH")) {
    for (const auto& entry : path_entries(*path)) {
      if (entry.empty()) continue;
      std::error_code ec;
      const fs::path adb = fs::canonical(fs::path(entry) / "adb", ec);
      if (ec) continue;
      candidates.push_back(adb.parent_path().parent_path());
    }
  }
  for (const auto& root : candidates)
    if (regular_file(root / "platform-tools/adb") || regular_file(root / "emulator/emulator"))
      return AndroidSdk::at(root);
  return std::nullopt;
}

std::optional<AndroidSdk> find_android_sdk() { return find_android_sdk(process::Environment::current()); }

std::optional<std::string> platform_unavailable_reason(Platform platform, const std::optional<AndroidSdk>& sdk) {
  if (platform == Platform::Ios) return "iOS Simulators need macOS with Xcode.";
  if (!sdk)
    return "Android SDK was not found. Install it with Android Studio or set ANDROID_HOME to your SDK directory.";
  const std::string root = sdk->root.string();
  if (!sdk->adb)
    return "Android SDK Platform-Tools are missing from " + root + ". Install them in Android Studio's SDK Manager.";
  if (!sdk->emulator)
    return "Android Emulator is missing from " + root + ". Install it in Android Studio's SDK Manager.";
  if (sdk->avdmanager) return std::nullopt;
  if (sdk->legacy_avdmanager)
    return "The Android SDK command-line tools in " + root +
           " appear to be an older, unsupported version. Install Android SDK Command-line Tools (latest) in Android "
           "Studio's SDK Manager under SDK Tools.";
  return "Android SDK Command-line Tools (latest) are missing from " + root +
         ". Install them in Android Studio's SDK Manager.";
}

}  // namespace qc::device
