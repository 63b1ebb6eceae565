#pragma once
// Finding the Android SDK and saying in words what is missing from it. Nothing is cached: every
// call looks again, so an SDK installed while the program runs is found.

#include <filesystem>
#include <optional>
#include <string>

#include "device/mod/device_records.h"
#include "process/environment.h"

namespace qc::device {

struct AndroidSdk {
  std::filesystem::path root;
  bool adb = false;                // platform-tools/adb
  bool emulator = false;           // emulator/emulator
  bool avdmanager = false;         // cmdline-tools/latest/bin/avdmanager
  bool legacy_avdmanager = false;  // tools/bin/avdmanager, looked at only without the above
  bool operator==(const AndroidSdk&) const = default;

  static AndroidSdk at(std::filesystem::path root);  // the root with its flags
};

// ANDROID_HOME, then ANDROID_SDK_ROOT (trimmed, not blank) name the root whatever is there;
// otherwise the first of ~/Library/Android/sdk, ~/Android/Sdk and the SDK of each adb on PATH
// that holds adb or the emulator.
std::optional<AndroidSdk> find_android_sdk(const process::Environment& env);
std::optional<AndroidSdk> find_android_sdk();

// None when the platform's devices can run here.
std::optional<std::string> platform_unavailable_reason(Platform platform, const std::optional<AndroidSdk>& sdk);

}  // namespace qc::device
