#include "git/commit_text.h"

#include <vector>

#include "git/runner.h"
#include "json/json.h"
#include "store/settings_store.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

std::optional<std::string> text_member(const json::Value& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string truncate_chars(std::string_view text, std::size_t limit) {
  if (text::char_count(text) <= limit) return std::string(text);
  return std::string(text::cut_chars(text, limit)) + "\n[truncated]";
}

std::optional<json::Value> extract_json_object(std::string_view reply) {
  const auto open = reply.find('{');
  const auto close = reply.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  auto parsed = json::read(reply.substr(open, close - open + 1), {.duplicates = json::Duplicates::last_wins});
  if (!parsed) return std::nullopt;
  return std::move(*parsed.value);
}

std::pair<std::string, std::string> staged_changes(const std::string& folder) {
  auto summary = run(folder, {"diff", "--cached", "--stat"});
  auto patch = run(folder, {"diff", "--cached"});
  return {summary ? *summary : std::string(), patch ? *patch : std::string()};
}

std::string writing_style_instruction(const std::string& folder, WritingStyle style, const std::string& instructions) {
  switch (style) {
    case WritingStyle::RepoConventions: {
      auto log = run(folder, {"log", "-15", "--format=%s"});
      const std::string_view subjects = log ? text::trim(*log) : std::string_view();
      if (subjects.empty()) return {};
      return "Match the style of this repository's recent commit messages:\n" + std::string(subjects);
    }
    case WritingStyle::Conventional: return "Use Conventional Commit prefixes and keep change request text concise.";
    case WritingStyle::Custom: return instructions;
  }
  return {};
}

std::string writing_style_instruction(const std::string& folder, const std::string& project_path) {
  const auto style = settings_store::writing_style_for(project_path);
  return writing_style_instruction(folder, style.writing_style, style.writing_instructions);
}

std::string commit_message_prompt(const std::optional<std::string>& branch, std::string_view summary,
                                  std::string_view patch, std::string_view style) {
  std::string prompt = join_lines({
      "You write concise git commit messages.",
      "Return a JSON object with keys: subject, body.",
      "Rules:",
      "- subject must be imperative, <= 72 chars, and no trailing period",
      "- body can be empty string or short bullet points",
      "- capture the primary user-visible or developer-visible change",
      "",
      "Branch: " + (branch ? *branch : std::string("(detached)")),
      "",
      "Staged files:",
      truncate_chars(summary, kStagedSummaryChars),
      "",
      "Staged patch:",
      truncate_chars(patch, kStagedPatchChars),
  });
  const std::string_view trimmed = text::trim(style);
  if (!trimmed.empty()) prompt += "\n\nAdditional instructions:\n" + truncate_chars(trimmed, kStyleChars);
  return prompt;
}

std::string without_control_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) continue;
    // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

namespace {

// The member's text without control characters; `emptied` when that left only white space of
// a text that had more.
std::optional<std::string> clean_member(const json::Value& object, const char* name, bool* emptied) {
  auto member = text_member(object, name);
  if (!member) return std::nullopt;
  std::string clean = without_control_characters(*member);
  if (emptied && text::trim(clean).empty() && !text::trim(*member).empty()) *emptied = true;
  return clean;
}

}  // namespace

std::optional<std::string> commit_message_from_reply(std::string_view reply, bool* emptied) {
  auto object = extract_json_object(reply);
  if (!object) return std::nullopt;
  auto subject_member = clean_member(*object, "subject", emptied);
  if (!subject_member) return std::nullopt;
  std::string_view subject = text::trim(*subject_member);
  while (subject.ends_with('.')) subject.remove_suffix(1);
  if (subject.empty()) return std::nullopt;
  const std::string body_member = clean_member(*object, "body", nullptr).value_or(std::string());
  const std::string_view body = text::trim(body_member);
  if (body.empty()) return std::string(subject);
  return std::string(subject) + "\n\n" + std::string(body);
}

std::optional<std::string> generate_commit_message(const std::string& project_path,
                                                   const std::optional<std::string>& branch, std::string_view summary,
                                                   std::string_view patch, std::string_view style,
                                                   const TextModelPrompt& model, bool* emptied) {
  if (!model) return std::nullopt;
  auto reply = model(project_path, commit_message_prompt(branch, summary, patch, style));
  if (!reply) return std::nullopt;
  return commit_message_from_reply(*reply, emptied);
}

std::string pull_request_prompt(const PullRequestContext& c) {
  std::vector<std::string> instructions = {
      "You write source control change request content.",
      "Return a JSON object with keys: title, body.",
      "Rules:",
      "- title should be concise and specific",
  };
  if (c.template_text) {
    instructions.insert(instructions.end(),
                        {"- body must be markdown and follow the repository change request template structure",
                         "- fill in the template sections appropriately for this change",
                         "- drop HTML comments from the template in the generated body",
                         "- keep the template's markdown structure"});
  } else {
    instructions.insert(instructions.end(),
                        {"- body must be markdown and include headings '## Summary' and '## Testing'",
                         "- under Summary, provide short bullet points",
                         "- under Testing, include bullet points with concrete checks or 'Not run' where appropriate"});
  }
  const std::string_view style = text::trim(c.style);
  if (!style.empty()) instructions.insert(instructions.end(), {"", "Additional instructions:", truncate_chars(style, kStyleChars)});
  if (c.template_text) {
    instructions.insert(instructions.end(),
                        {"", "Repository change request template:", truncate_chars(*c.template_text, kTemplateChars)});
  }
  return join_lines({
      join_lines(instructions),
      "",
      "Base branch: " + c.base,
      "Head branch: " + c.head,
      "",
      "Commits:",
      truncate_chars(c.commits, kCommitListChars),
      "",
      "Diff stat:",
      truncate_chars(c.diff_summary, kDiffSummaryChars),
      "",
      "Diff patch:",
      truncate_chars(c.diff_patch, kDiffPatchChars),
  });
}

std::optional<std::pair<std::string, std::string>> pull_request_text_from_reply(std::string_view reply,
                                                                                bool* emptied) {
  auto object = extract_json_object(reply);
  if (!object) return std::nullopt;
  auto title_member = clean_member(*object, "title", emptied);
  if (!title_member) return std::nullopt;
  const std::string_view title = text::trim(*title_member);
  if (title.empty()) return std::nullopt;
  return std::make_pair(std::string(title), clean_member(*object, "body", nullptr).value_or(std::string()));
}

std::optional<std::pair<std::string, std::string>> generate_pull_request_text(const std::string& project_path,
                                                                              const PullRequestContext& context,
                                                                              const TextModelPrompt& model,
                                                                              bool* emptied) {
  if (!model) return std::nullopt;
  auto reply = model(project_path, pull_request_prompt(context));
  if (!reply) return std::nullopt;
  return pull_request_text_from_reply(*reply, emptied);
}

}  // namespace qc::git
