#pragma once
// The questions an agent puts to the user through its question tool, read from the tool input,
// and the "answers" object that goes back with the permission answer.

#include <optional>
#include <string>
#include <vector>

#include "json/value_fwd.h"

namespace qc {

struct AskOption {
  std::string label;
  std::optional<std::string> description;  // absent for a missing or empty description
};

struct AskQuestion {
  std::string question;
  std::string header;
  std::vector<AskOption> options;
  bool multi_select = false;
};

// None without a "label" string.
std::optional<AskOption> question_option_from_json(const json::Value& element);
// None without a "question" string (also when the element is no object).
std::optional<AskQuestion> question_from_json(const json::Value& element);

// The card of a tool input: its "questions" read in order, keeping those that give a question;
// none when "questions" is no array or no question survives.
std::optional<std::vector<AskQuestion>> ask_questions_from_input(const json::Value& tool_input);

// Maps each answered question's text to its answer, in question order; a later answer to the
// same text replaces the earlier value in its first position. Extra answers are ignored.
json::Value ask_answers_object(const std::vector<AskQuestion>& questions,
                               const std::vector<std::optional<std::string>>& answers);

}  // namespace qc
