#pragma once
// The rules of the Providers page that do not need a window: versions and the offered update,
// accents, an instance's status and account lines, the note under its program path, the texts
// that follow its kind, and the add-provider wizard's instance ids.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_entry.h"
#include "process/environment.h"
#include "ui/themes/color.h"
#include "ui/themes/palette.h"

namespace qc::providers {

// "v1.2.10" reads 1, 2, 10; reading stops at the first piece that is not a number.
std::vector<std::uint64_t> version_parts(std::string_view version);
// A newer release than the installed program, when both are known.
bool update_available(const catalog::CatalogEntry& entry);

// An accent typed as "#abc", "abc", "##a1B2c3" or "2563eb" (spaces around it allowed); none for
// anything else.
std::optional<metal::Hsla> parse_accent(std::string_view text);
// "#rrggbb" in lower case, each channel clamped to 0..1 and rounded (halves up).
std::string accent_text(metal::Hsla colour);
// The nine accent choices of a palette: its six badge hues, then its success, warning and
// danger colours.
std::vector<metal::Hsla> accent_choices(const metal::Palette& palette);

enum class Led { Off, Green, Amber, Red };
struct ProviderStatus {
  Led led = Led::Off;
  std::string text;
};
// `env` is the program's own environment: an override variable set there that the instance does
// not read is named when its program is not found.
ProviderStatus provider_status(const catalog::CatalogEntry& entry, const process::Environment* env = nullptr);
// The "Account" row's description.
std::string account_text(const catalog::CatalogEntry& entry);
// The "Display name" row's note: who is signed in, else the status.
std::string display_name_note(const catalog::CatalogEntry& entry, const process::Environment* env = nullptr);

// Whether the instance is its kind's own ("claude" for Claude Rido): reset but never removed.
bool is_builtin(const ProviderInstance& instance);
// Whether a reset would change anything the user set.
bool reset_changes_something(const ProviderInstance& instance);

// The note under "Binary path": the program the instance would run and whether it can, plus the
// override variable that wins over the field (any value, empty included).
std::string binary_status_text(const ProviderInstance& instance, const process::Environment& env);

// Texts that follow the kind.
struct KindTexts {
  std::string_view id;            // "claude"
  std::string_view name;          // "Claude"
  std::string_view home_placeholder;  // "~/.claude"
  std::string_view home_label;    // "CLAUDE_CONFIG_DIR path"
  std::string_view binary_description;
  std::string_view home_description;
  std::string_view args_description;
  std::string_view args_placeholder;  // "e.g. --chrome" for Claude Rido only
  std::string_view slug_placeholder;  // the custom model example
};
const KindTexts& kind_texts(Provider kind);

// The wizard's step 1: the id typed (or made from the label), and the message that refuses it.
struct WizardId {
  std::string id;
  std::optional<std::string> error;
};
WizardId check_wizard_id(std::string_view typed_id, std::string_view typed_label, Provider kind,
                         const std::function<bool(const std::string& id)>& exists);

}  // namespace qc::providers
