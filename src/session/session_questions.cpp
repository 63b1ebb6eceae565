// Permission prompts, question cards and the app's tool calls the agent waits on: the user's
// answers on the items, sent back through the thread's protocol.

#include "session/session.h"
#include "text/white_space.h"

namespace qc {
namespace {

// The answer text of one question: its typed answer trimmed, else its chosen options' labels in
// option order.
std::optional<std::string> question_answer_text(const QuestionSet& set, std::size_t q) {
  if (q >= set.questions.size()) return std::nullopt;
  const auto typed = text::trim(set.typed[q]);
  if (!typed.empty()) return std::string(typed);
  std::string out;
  const auto& options = set.questions[q].options;
  for (std::size_t o = 0; o < options.size(); ++o) {
    if (std::find(set.chosen[q].begin(), set.chosen[q].end(), o) == set.chosen[q].end()) continue;
    if (!out.empty()) out += ", ";
    out += options[o].label;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

item::Tool* pending_tool(Items& items, std::size_t index) {
  if (index >= items.size()) return nullptr;
  auto* tool = items[index].as<item::Tool>();
  if (!tool || !tool->permission || tool->permission->permission != PermissionState::Pending) return nullptr;
  return tool;
}

}  // namespace

void Session::answer_permission(std::size_t index, PermissionDecision decision) {
  if (remote || !agent_) return;
  auto* tool = pending_tool(items, index);
  if (!tool) return;
  auto& request = *tool->permission;
  const auto new_mode = protocol_->answer_permission(request, decision);
  const bool deny = decision == PermissionDecision::Deny;
  request.permission = deny ? PermissionState::Denied : PermissionState::Allowed;
  if (tool->opened_by_request) tool->state = deny ? ToolState::Error : ToolState::Done;
  if (new_mode) permission_mode = *new_mode;
  touch(index);
  notify();
}

void Session::skip_questions(std::size_t index) {
  if (remote || !agent_) return;
  auto* tool = pending_tool(items, index);
  if (!tool) return;
  protocol_->dismiss_questions(*tool->permission);
  tool->permission->permission = PermissionState::Denied;
  touch(index);
  notify();
}

void Session::submit_question_answers(std::size_t index, std::vector<std::optional<std::string>> answers) {
  if (remote) return;
  auto* tool = pending_tool(items, index);
  if (!tool || !tool->questions || answers.size() != tool->questions->questions.size()) return;
  tool->questions->answers = answers;
  touch(index);
  if (agent_) {
    protocol_->answer_questions(*tool->permission, tool->questions->questions, answers);
    tool->permission->permission = PermissionState::Allowed;
  }
  notify();
}

void Session::advance_question(std::size_t index) {
  if (auto answers = step_question(index)) submit_question_answers(index, std::move(*answers));
}

std::optional<std::vector<std::optional<std::string>>> Session::step_question(std::size_t index) {
  auto* tool = pending_tool(items, index);
  if (!tool || !tool->questions) return std::nullopt;
  auto& set = *tool->questions;
  const std::size_t n = set.questions.size();
  if (set.shown + 1 < n) {
    if (!question_answer_text(set, set.shown)) return std::nullopt;
    ++set.shown;
    touch(index);
    notify();
    return std::nullopt;
  }
  std::vector<std::optional<std::string>> answers;
  for (std::size_t q = 0; q < n; ++q) {
    auto text = question_answer_text(set, q);
    if (!text) return std::nullopt;
    answers.push_back(std::move(text));
  }
  return answers;
}

bool Session::toggle_question_option(std::size_t index, std::size_t option) {
  auto* tool = pending_tool(items, index);
  if (!tool || !tool->questions) return false;
  auto& set = *tool->questions;
  if (set.shown >= set.questions.size()) return false;
  const auto& question = set.questions[set.shown];
  if (option >= question.options.size()) return false;
  auto& chosen = set.chosen[set.shown];
  if (question.multi_select) {
    auto it = std::find(chosen.begin(), chosen.end(), option);
    if (it != chosen.end())
      chosen.erase(it);
    else
      chosen.push_back(option);
  } else {
    chosen = {option};
  }
  set.typed[set.shown].clear();
  touch(index);
  notify();
  return !question.multi_select;
}

void Session::type_question_answer(std::size_t index, std::string text) {
  auto* tool = pending_tool(items, index);
  if (!tool || !tool->questions) return;
  auto& set = *tool->questions;
  if (set.shown >= set.questions.size() || set.typed[set.shown] == text) return;
  if (!text::is_blank(text) && set.questions[set.shown].multi_select) set.chosen[set.shown].clear();
  set.typed[set.shown] = std::move(text);
  touch(index);
  notify();
}

void Session::toggle_selection(std::uint64_t key, const std::string& text) {
  auto& set = selections[key];
  if (!set.erase(text)) set.insert(text);
  notify();
}

bool Session::selection_contains(std::uint64_t key, const std::string& text) const {
  auto it = selections.find(key);
  return it != selections.end() && it->second.count(text) != 0;
}

void Session::clear_selection(std::uint64_t key) {
  selections.erase(key);
  notify();
}

void Session::choose_question_option(std::size_t index, std::size_t option) {
  if (remote || !agent_ || index >= items.size()) return;
  auto* q = items[index].as<item::Question>();
  if (!q || option >= q->options.size() || q->answer) return;
  protocol_->answer_question(*q, option);
  q->answer = q->options[option];
  touch(index);
  notify();
}

void Session::answer_jcode_tool_call(const std::string& call_id, const jcode::ToolOutcome& outcome) {
  protocol_->answer_tool_call(call_id, outcome);
}

}  // namespace qc
