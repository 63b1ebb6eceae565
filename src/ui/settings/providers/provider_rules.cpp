#include "ui/settings/providers/provider_rules.h"

#include <sys/stat.h>

#include <QtCore/QString>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "agents/launch/agent_backends.h"
#include "paths/home_paths.h"
#include "text/white_space.h"

namespace qc::providers {
namespace {

bool hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The kind's override variable when it is set but the instance, not the built-in one, ignores it.
std::optional<std::string> ignored_override(const ProviderInstance& instance, const process::Environment* env) {
  if (!env || instance.id == wire_name(instance.kind)) return std::nullopt;
  const std::string_view variable = agents::backend(instance.kind).override_variable();
  if (!env->get(variable)) return std::nullopt;
  return std::string(variable);
}

}  // namespace

std::vector<std::uint64_t> version_parts(std::string_view version) {
  while (version.starts_with('v')) version.remove_prefix(1);
  std::vector<std::uint64_t> out;
  while (true) {
    const auto cut = version.find_first_of(".-+");
    const std::string_view piece = version.substr(0, cut);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) break;
    out.push_back(value);
    if (cut == std::string_view::npos) break;
    version.remove_prefix(cut + 1);
  }
  return out;
}

bool update_available(const catalog::CatalogEntry& entry) {
  if (!entry.version || !entry.latest_version) return false;
  return version_parts(*entry.latest_version) > version_parts(*entry.version);
}

std::optional<metal::Hsla> parse_accent(std::string_view text) {
  std::string_view rest = text::trim(text);
  while (rest.starts_with('#')) rest.remove_prefix(1);
  if ((rest.size() != 3 && rest.size() != 6) || !std::all_of(rest.begin(), rest.end(), hex_digit)) return std::nullopt;
  const auto parsed = metal::parse_hex("#" + std::string(rest));
  if (!parsed) return std::nullopt;
  return *parsed;
}

std::string accent_text(metal::Hsla colour) {
  const metal::Rgba rgb = metal::to_rgba(colour);
  auto byte = [](float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return int(std::floor(clamped * 255.0f + 0.5f));
  };
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(rgb.r), byte(rgb.g), byte(rgb.b));
  return out;
}

std::vector<metal::Hsla> accent_choices(const metal::Palette& p) {
  return {p.hue_orange, p.hue_pink, p.hue_teal, p.hue_purple, p.hue_blue, p.hue_indigo,
          p.success,    p.warning,  p.danger_text};
}

ProviderStatus provider_status(const catalog::CatalogEntry& entry, const process::Environment* env) {
  using Kind = catalog::ProbeStatus::Kind;
  switch (entry.status.kind) {
    case Kind::Off: return {Led::Off, "Disabled"};
    case Kind::Checking: return {Led::Amber, "Checking provider status"};
    case Kind::Missing:
      // The variable names a program, just not this instance's: saying only "PATH" misleads.
      if (const auto variable = ignored_override(entry.instance, env))
        return {Led::Red, "Not found \u00b7 " + *variable + " sets only the built-in instance's program."};
      return {Led::Red, "Not found \u00b7 CLI not detected on PATH."};
    case Kind::Failed: return {Led::Red, "Unavailable \u00b7 " + entry.status.message};
    case Kind::Ready: break;
  }
  std::string text;
  if (entry.instance.kind == Provider::Claude)
    text = entry.account_email    ? "Authenticated"
           : entry.api_key_source ? "Authenticated \u00b7 API key from " + *entry.api_key_source
                                  : "Not authenticated";
  else
    text = entry.models.empty() ? "Needs attention \u00b7 No models configured" : "Available";
  if (entry.plan_label) text += " \u00b7 " + *entry.plan_label;
  const bool warn = text.starts_with("Not") || text.starts_with("Needs");
  return {warn ? Led::Amber : Led::Green, text};
}

std::string account_text(const catalog::CatalogEntry& entry) {
  if (entry.status.kind == catalog::ProbeStatus::Kind::Off) return "Turn the provider on to check its account.";
  switch (entry.instance.kind) {
    case Provider::Pi: return "Pi signs in to model providers itself: run pi in a terminal and use /login.";
    case Provider::Jcode: return "jcode signs in itself: run jcode login in a terminal.";
    case Provider::Claude: break;
  }
  // An API key is an account too: no e-mail then, but Claude Rido answers.
  if (!entry.account_email && entry.api_key_source)
    return "Signed in with the API key from " + *entry.api_key_source + ".";
  if (!entry.account_email) return "Not signed in. Run claude in a terminal and log in, then refresh.";
  return "Signed in as " + *entry.account_email;
}

std::string display_name_note(const catalog::CatalogEntry& entry, const process::Environment* env) {
  if (entry.instance.kind == Provider::Claude && entry.account_email) {
    std::string note = "Authenticated as " + *entry.account_email;
    if (entry.plan_label) note += " \u00b7 " + *entry.plan_label;
    return note;
  }
  return provider_status(entry, env).text;
}

bool is_builtin(const ProviderInstance& instance) { return instance.id == wire_name(instance.kind); }

bool reset_changes_something(const ProviderInstance& i) {
  return !i.name.empty() || !i.binary.empty() || !i.home.empty() || !i.args.empty() || !i.env.empty() ||
         !i.accent.empty() || !i.auto_compact.empty();
}

std::string binary_status_text(const ProviderInstance& instance, const process::Environment& env) {
  const auto path = agents::resolve_agent_program(instance, env);
  std::string text;
  if (!path) {
    text = "Not found on PATH or in the usual install folders.";
  } else {
    struct stat st {};
    const bool runs = ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
    text = runs ? "Using " + tilde_path(*path) + "." : tilde_path(*path) + " isn't an executable file.";
  }
  if (is_builtin(instance)) {
    const std::string_view variable = agents::backend(instance.kind).override_variable();
    if (env.get(variable)) text += " Set by " + std::string(variable) + ", which wins over this field.";
  } else if (const auto variable = ignored_override(instance, &env); variable && !path) {
    text += " " + *variable + " sets only the built-in instance's program.";
  }
  return text;
}

const KindTexts& kind_texts(Provider kind) {
  static const KindTexts claude{"claude",
                                "Claude",
                                "~/.claude",
                                "CLAUDE_CONFIG_DIR path",
                                "Path to the Claude binary used by this instance.",
                                "Custom Claude home and config directory. Keeps .claude.json and .claude separate.",
                                "Additional CLI arguments passed on session start.",
                                "e.g. --chrome",
                                "claude-sonnet-5"};
  static const KindTexts pi{"pi",
                            "Pi",
                            "~/.pi/agent",
                            "PI_CODING_AGENT_DIR path",
                            "Path to the Pi coding agent binary.",
                            "Custom Pi agent directory, so this instance keeps its own logins, settings and sessions.",
                            "Additional CLI arguments passed to pi --mode rpc on session start.",
                            "",
                            "anthropic/claude-sonnet-5"};
  static const KindTexts jcode{"jcode",
                               "jcode",
                               "~/.jcode",
                               "JCODE_HOME path",
                               "Path to the jcode binary used by this instance.",
                               "Custom jcode home, so this instance keeps its own logins and sessions.",
                               "Additional CLI arguments passed to jcode ahead of api --stdio on session start.",
                               "",
                               "claude-oauth:claude-opus-5"};
  switch (kind) {
    case Provider::Pi: return pi;
    case Provider::Jcode: return jcode;
    case Provider::Claude: break;
  }
  return claude;
}

WizardId check_wizard_id(std::string_view typed_id, std::string_view typed_label, Provider kind,
                         const std::function<bool(const std::string& id)>& exists) {
  WizardId out;
  out.id = std::string(text::trim(typed_id));
  const std::string_view label = text::trim(typed_label);
  if (out.id.empty() && !label.empty()) {
    // Full Unicode lower-casing; then one "_" for every character that is no ASCII letter or digit.
    const std::u32string lowered = QString::fromUtf8(label.data(), qsizetype(label.size())).toLower().toStdU32String();
    out.id = std::string(kind_texts(kind).id) + "_";
    for (char32_t c : lowered)
      out.id += (c < 0x80 && (std::isalnum(int(c)) != 0)) ? char(c) : '_';
  }
  if (out.id.empty())
    out.error = "Enter an instance ID.";
  else if (!std::all_of(out.id.begin(), out.id.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }))
    out.error = "Instance IDs use letters, digits, '-', or '_'.";
  else if ((exists && exists(out.id)) || out.id == "usage_hubs")
    // The usage hubs' keys are that scope's secrets: an instance of that id would take them with it.
    out.error = "An instance called " + out.id + " already exists.";
  return out;
}

}  // namespace qc::providers
