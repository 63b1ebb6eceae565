#pragma once
// One-shot prompts to the text model (titles, branch names, commit and pull-request texts): what
// the settings name for a run, the title prompt and the cleaning of its reply, and the provisional
// title taken from a message. Running the program is the launcher's.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/provider.h"
#include "core/reasoning_level.h"

namespace qc {

// The `text_model` setting split at its first colon; none when it holds no colon.
struct TextModel {
  std::string instance_id;
  std::string model;  // may be empty, and may hold further colons or slashes
};
std::optional<TextModel> parse_text_model(std::string_view text_model);

// The kind of the text model's instance: the configured instance's kind, else the id itself
// ("claude", "pi", "jcode"); none for any other id.
std::optional<Provider> one_shot_provider(std::string_view instance_id, std::optional<Provider> configured_kind);

// The level from `text_reasoning`: none when absent, for "default", "ultracode", "ultrathink"
// and for any word that is no level.
std::optional<ReasoningLevel> one_shot_reasoning_level(const std::optional<std::string>& text_reasoning);

// What the text model setting names for one run: the provider instance (configured, or a new
// enabled one of that id and kind), the model and the effort level. `configured_kind` and
// `instance_enabled` describe the configured instance of that id (none and true when there is
// none). None when `text_model` has no colon, the kind is unknown, the instance is disabled, or
// it is jcode, which has no one-shot mode. The launcher builds the command line from it.
struct OneShotTarget {
  std::string instance_id;
  Provider kind = Provider::Claude;
  std::string model;
  std::optional<ReasoningLevel> level;
};
std::optional<OneShotTarget> one_shot_target(std::string_view text_model,
                                             const std::optional<std::string>& text_reasoning,
                                             std::optional<Provider> configured_kind, bool instance_enabled);

// Runs the text model once for a folder (whose settings apply) with a prompt; its standard
// output, or none. `run_one_shot_prompt` of the launcher fits here; tests pass their own.
using OneShotRunner =
    std::function<std::optional<std::string>(const std::filesystem::path& folder, const std::string& prompt)>;

inline constexpr std::size_t kTitleMessageChars = 2000;
inline constexpr std::size_t kGeneratedTitleChars = 60;
inline constexpr std::size_t kProvisionalTitleChars = 48;

// The title prompt for a conversation starting with `message` (cut to its first 2000 characters).
std::string thread_title_prompt(std::string_view message);

// The title in a model's reply: its first non-blank line, cleaned of markdown marks, "Title:"
// prefixes, quotes and trailing full stops, at most 60 characters plus "…"; none when nothing is left.
std::optional<std::string> clean_title_reply(std::string_view reply);

// thread_title_prompt → runner → clean_title_reply.
std::optional<std::string> generate_thread_title(const std::filesystem::path& folder, std::string_view message,
                                                 const OneShotRunner& run);

// The provisional title: the first non-blank line of the text, trimmed, at most 48 characters
// plus "…"; the empty text for a blank text.
std::string title_from_message(std::string_view text);

}  // namespace qc
