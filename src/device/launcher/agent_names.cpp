#include "device/launcher/agent_names.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "json/json.h"

namespace qc::device {

std::string fnv_pair_hex(std::string_view bytes) {
  std::uint64_t wide = 0xcbf29ce484222325ull;
  std::uint32_t narrow = 0xcbf29ce4u;
  for (unsigned char byte : bytes) {
    wide = (wide ^ byte) * 0x100000001b3ull;
    narrow = (narrow ^ byte) * 0x1b3u;
  }
  char out[25];
  std::snprintf(out, sizeof out, "%016llx%08x", static_cast<unsigned long long>(wide), static_cast<unsigned>(narrow));
  return out;
}

std::string host_config_name(std::string_view host_id) { return fnv_pair_hex(host_id) + ".json"; }

std::string agent_session_name(std::string_view thread_id, std::string_view host_id, std::string_view device_id) {
  const json::Value ids = json::Value::array({std::string(thread_id), std::string(host_id), std::string(device_id)});
  return "quorline-" + fnv_pair_hex(json::write_compact(ids));
}

std::vector<std::string> agent_target_args(const DeviceSummary& device) {
  if (device.platform == Platform::Ios) return {"--platform", "ios", "--udid", device.id};
  return {"--platform", "android", "--serial", device.id};
}

std::string shell_word(std::string_view text) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '/' || c == ':' || c == '-';
  };
  bool all_plain = !text.empty();
  for (char c : text) all_plain = all_plain && plain(c);
  if (all_plain) return std::string(text);
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\"'\"'";
    else
      out += c;
  }
  out += '\'';
  return out;
}

namespace {

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out.append(p);
  return out;
}

}  // namespace

std::string agent_quick_start(const DeviceSummary& device, const std::vector<std::string>& target_args,
                              std::string_view command) {
  const std::string cmd = shell_word(command);
  std::string args;
  for (const auto& a : target_args) {
    if (!args.empty()) args += ' ';
    args += shell_word(a);
  }
  const std::string lines[] = {
      cat({"The user is watching ", device.name, " (", device.version, ") in the Device panel."}),
      cat({"Drive it with ", cmd, ". Use this exact executable path; login shells may reset PATH. Always pass ", args,
           "."}),
      "Typical loop:",
      cat({"  ", cmd, " open <bundle-or-package-id> ", args, "     # or: open <app> <deep-link-url>"}),
      cat({"  ", cmd, " snapshot -i ", args, "                     # accessibility tree with @eN refs"}),
      cat({"  ", cmd, " click @e3 ", args}),
      cat({"  ", cmd, " fill @e5 \"text\" ", args}),
      cat({"  ", cmd, " screenshot /tmp/shot.png ", args, "        # or call device_screenshot"}),
      cat({"  ", cmd, " install <app> <path-to-.app-or-.apk> ", args}),
      cat({"Prefer snapshot refs over coordinates. Run ", cmd, " help for workflow guides and ", cmd,
           " <command> --help for flags."}),
      "Prefer agent-device for driving this device. simctl, adb, and xcrun remain available for anything it does not "
      "cover.",
      "Keep the returned --config and --session flags on every command. Other devices can be used concurrently; "
      "opening one does not switch these commands.",
      device.platform == Platform::Ios
          ? "First use builds an XCTest runner and can take a couple of minutes; later commands are fast."
          : "The Android snapshot helper installs itself on first use.",
  };
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace qc::device
