#include "timeline/agent_questions.h"

#include <algorithm>

#include "json/json.h"

namespace qc {
namespace {

const std::string* string_member(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::optional<AskOption> question_option_from_json(const json::Value& element) {
  const std::string* label = string_member(element, "label");
  if (!label) return std::nullopt;
  AskOption option;
  option.label = *label;
  const std::string* description = string_member(element, "description");
  if (description && !description->empty()) option.description = *description;
  return option;
}

std::optional<AskQuestion> question_from_json(const json::Value& element) {
  const std::string* text = string_member(element, "question");
  if (!text) return std::nullopt;
  AskQuestion question;
  question.question = *text;
  if (const std::string* header = string_member(element, "header")) question.header = *header;
  auto options = element.find("options");
  if (options != element.end() && options->is_array())
    for (const auto& option : *options)
      if (auto parsed = question_option_from_json(option)) question.options.push_back(std::move(*parsed));
  auto multi = element.find("multiSelect");
  question.multi_select = multi != element.end() && multi->is_boolean() && multi->get<bool>();
  return question;
}

std::optional<std::vector<AskQuestion>> ask_questions_from_input(const json::Value& tool_input) {
  if (!tool_input.is_object()) return std::nullopt;
  auto list = tool_input.find("questions");
  if (list == tool_input.end() || !list->is_array()) return std::nullopt;
  std::vector<AskQuestion> questions;
  for (const auto& element : *list)
    if (auto question = question_from_json(element)) questions.push_back(std::move(*question));
  if (questions.empty()) return std::nullopt;
  return questions;
}

json::Value ask_answers_object(const std::vector<AskQuestion>& questions,
                               const std::vector<std::optional<std::string>>& answers) {
  json::Value object = json::Value::object();
  const std::size_t n = std::min(questions.size(), answers.size());
  for (std::size_t i = 0; i < n; ++i)
    if (answers[i]) object[questions[i].question] = *answers[i];
  return object;
}

}  // namespace qc
