#include "device/actions/device_commands.h"

#include <cstdint>

namespace qc::device {
namespace {

constexpr std::string_view kSpace = " \t\n\r\f\v";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The first `count` characters of UTF-8 text (a character being a lead byte and its continuations).
std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == count) return text.substr(0, i);
  }
  return text;
}

}  // namespace

std::string path_text(const std::filesystem::path& path) {
  const std::string& raw = path.native();
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    const auto lead = static_cast<unsigned char>(raw[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool valid = length != 0 && i + length <= raw.size();
    for (std::size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(raw, i, length);
    i += length;
  }
  return out;
}

ToolRun DeviceCommands::run(std::string_view program, const std::vector<std::string>& args,
                            std::optional<std::string> input) const {
  if (runner) return runner(program, args, kDeviceCommandLimit, std::move(input));
  return run_tool(program, args, kDeviceCommandLimit, std::move(input));
}

Result<std::string> check_device_command(const ToolRun& run, std::string_view label) {
  if (run.code == 0) return run.out;
  std::string_view said = trimmed(run.err);
  if (said.empty()) said = trimmed(run.out);
  std::string text = "Device " + std::string(label) + " failed: The device command failed (exit code " +
                     std::to_string(run.code) + ").";
  if (!said.empty()) {
    text += '\n';
    text += first_characters(said, 400);
  }
  return Failure(std::move(text));
}

std::string shell_quote(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

Result<std::string> run_adb(const DeviceCommands& commands, std::string_view serial, std::vector<std::string> args,
                            std::string_view label) {
  std::vector<std::string> all = {"-s", std::string(serial)};
  all.insert(all.end(), std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
  return check_device_command(commands.run("adb", all), label);
}

Result<std::string> run_adb_shell(const DeviceCommands& commands, std::string_view serial,
                                  std::vector<std::string> args, std::string_view label) {
  args.insert(args.begin(), "shell");
  return run_adb(commands, serial, std::move(args), label);
}

Result<std::string> run_simctl(const DeviceCommands& commands, std::string_view udid, std::vector<std::string> args,
                               std::string_view label, std::optional<std::string> input) {
  std::vector<std::string> all = {"simctl"};
  if (!args.empty()) all.push_back(args.front());
  all.emplace_back(udid);
  if (args.size() > 1) all.insert(all.end(), args.begin() + 1, args.end());
  return check_device_command(commands.run("xcrun", all, std::move(input)), label);
}

Result<std::string> run_accessibility_helper(const DeviceCommands& commands, std::string_view udid,
                                             std::vector<std::string> args) {
  if (!commands.helpers.accessibility_program) return Failure(std::string(kAccessibilityHelperMissing));
  std::vector<std::string> all = {"simctl", "spawn", std::string(udid), path_text(*commands.helpers.accessibility_program)};
  all.insert(all.end(), std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
  return check_device_command(commands.run("xcrun", all), "accessibility");
}

}  // namespace qc::device
