#include "session/one_shot.h"

#include "agents/launch/one_shot_run.h"
#include "core/reasoning_choice.h"
#include "text/text_cut.h"

namespace qc {

std::optional<TextModel> parse_text_model(std::string_view text_model) {
  const std::size_t colon = text_model.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return TextModel{std::string(text_model.substr(0, colon)), std::string(text_model.substr(colon + 1))};
}

std::optional<Provider> one_shot_provider(std::string_view instance_id, std::optional<Provider> configured_kind) {
  if (configured_kind) return configured_kind;
  return parse_provider(instance_id);
}

std::optional<ReasoningLevel> one_shot_reasoning_level(const std::optional<std::string>& text_reasoning) {
  if (!text_reasoning) return std::nullopt;
  return parse_reasoning_level(*text_reasoning);
}

std::optional<OneShotTarget> one_shot_target(std::string_view text_model,
                                             const std::optional<std::string>& text_reasoning,
                                             std::optional<Provider> configured_kind, bool instance_enabled) {
  auto parsed = parse_text_model(text_model);
  if (!parsed) return std::nullopt;
  auto kind = one_shot_provider(parsed->instance_id, configured_kind);
  if (!kind || !instance_enabled) return std::nullopt;
  auto level = one_shot_reasoning_level(text_reasoning);
  // A kind whose backend has no one-shot command line can't run the text model.
  if (!agents::one_shot_program_args(*kind, parsed->model, level)) return std::nullopt;
  return OneShotTarget{std::move(parsed->instance_id), *kind, std::move(parsed->model), level};
}

std::string thread_title_prompt(std::string_view message) {
  std::string prompt =
      "You name coding-assistant conversations. Reply with only a short title (3 to 6 words, sentence case, "
      "no quotes, no trailing period) for a conversation that starts with the user's message below.\n\n"
      "<message>\n";
  prompt += text::cut_chars(message, kTitleMessageChars);
  prompt += "\n</message>";
  return prompt;
}

namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Strips any run of the quote-like marks at either end.
std::string_view strip_quotes(std::string_view s) {
  static constexpr std::string_view kMarks[] = {"\"", "'", "`", "*", "\xE2\x80\x9C", "\xE2\x80\x9D"};
  bool changed = true;
  while (changed && !s.empty()) {
    changed = false;
    for (std::string_view m : kMarks) {
      if (starts_with(s, m)) {
        s.remove_prefix(m.size());
        changed = true;
      }
      if (s.size() >= m.size() && s.substr(s.size() - m.size()) == m) {
        s.remove_suffix(m.size());
        changed = true;
      }
    }
  }
  return s;
}

}  // namespace

std::optional<std::string> clean_title_reply(std::string_view reply) {
  std::string_view line = text::first_nonblank_line(reply);
  if (line.empty()) return std::nullopt;
  while (!line.empty() && (line.front() == ' ' || line.front() == '#' || line.front() == '*' || line.front() == '-'))
    line.remove_prefix(1);
  while (starts_with(line, "Title:")) line.remove_prefix(6);
  line = text::trim(line);
  line = strip_quotes(line);
  while (!line.empty() && line.back() == '.') line.remove_suffix(1);
  line = text::trim(line);
  if (line.empty()) return std::nullopt;
  std::string title(text::cut_chars(line, kGeneratedTitleChars));
  if (title.size() < line.size()) title += text::kEllipsis;
  return title;
}

std::optional<std::string> generate_thread_title(const std::filesystem::path& folder, std::string_view message,
                                                 const OneShotRunner& run) {
  if (!run) return std::nullopt;
  auto reply = run(folder, thread_title_prompt(message));
  if (!reply) return std::nullopt;
  return clean_title_reply(*reply);
}

std::string title_from_message(std::string_view text) {
  std::string_view line = text::first_nonblank_line(text);
  if (line.empty()) line = text::trim(text);
  std::string title(text::cut_chars(line, kProvisionalTitleChars));
  if (title.size() < line.size()) title += text::kEllipsis;
  return title;
}

}  // namespace qc
