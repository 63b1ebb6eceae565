#pragma once
// Commit messages and pull-request titles and bodies written by the text model: the prompts (the
// staged changes, or the branch's commits and diff, the project's writing style and the
// repository's template), one run of the model, and its JSON reply read. Every problem gives
// none; the caller falls back ("Update files", gh's --fill). Blocks: run it from a job.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/settings_enums.h"
#include "git/branch_names.h"  // TextModelPrompt
#include "json/value_fwd.h"

namespace qc::git {

inline constexpr std::size_t kStagedSummaryChars = 6'000;
inline constexpr std::size_t kStagedPatchChars = 40'000;
inline constexpr std::size_t kStyleChars = 20'000;
inline constexpr std::size_t kTemplateChars = 8'000;
inline constexpr std::size_t kCommitListChars = 12'000;
inline constexpr std::size_t kDiffSummaryChars = 12'000;
inline constexpr std::size_t kDiffPatchChars = 40'000;

// More than `limit` characters: the first `limit`, a newline and "[truncated]".
std::string truncate_chars(std::string_view text, std::size_t limit);

// The model's text as it may go into a commit or a pull request: tab and newline kept, every
// other control character (C0, DEL and C1) dropped; a NUL would cut the text short, an escape
// sequence would act in the terminal that shows it.
std::string without_control_characters(std::string_view text);

// The text from the first "{" through the last "}" read as one JSON value; none otherwise.
std::optional<json::Value> extract_json_object(std::string_view reply);

// `git diff --cached --stat` and `git diff --cached` (empty text when one fails).
std::pair<std::string, std::string> staged_changes(const std::string& folder);

// The style text of a writing style: recent subjects for "repo_conventions" (from `git log`),
// a fixed sentence for "conventional", the instructions for "custom".
std::string writing_style_instruction(const std::string& folder, WritingStyle style, const std::string& instructions);
// The same by the settings that apply to the project.
std::string writing_style_instruction(const std::string& folder, const std::string& project_path);

std::string commit_message_prompt(const std::optional<std::string>& branch, std::string_view summary,
                                  std::string_view patch, std::string_view style);
// The message in the model's reply, without control characters: the subject (trimmed, final
// full stops removed), then an empty line and the body when there is one. `emptied` is set when
// the subject held nothing but control characters and white space.
std::optional<std::string> commit_message_from_reply(std::string_view reply, bool* emptied = nullptr);
std::optional<std::string> generate_commit_message(const std::string& project_path,
                                                   const std::optional<std::string>& branch, std::string_view summary,
                                                   std::string_view patch, std::string_view style,
                                                   const TextModelPrompt& model, bool* emptied = nullptr);

struct PullRequestContext {
  std::string base, head;
  std::string commits, diff_summary, diff_patch;
  std::optional<std::string> template_text;
  std::string style;
};
std::string pull_request_prompt(const PullRequestContext& context);
// The title and body, without control characters; `emptied` as for a commit message's subject.
std::optional<std::pair<std::string, std::string>> pull_request_text_from_reply(std::string_view reply,
                                                                                bool* emptied = nullptr);
std::optional<std::pair<std::string, std::string>> generate_pull_request_text(const std::string& project_path,
                                                                              const PullRequestContext& context,
                                                                              const TextModelPrompt& model,
                                                                              bool* emptied = nullptr);

// Said after the outcome when the model's text held only control characters.
inline constexpr const char* kModelTextEmptied = "the text model's text held only control characters";

}  // namespace qc::git
