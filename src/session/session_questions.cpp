// Permission prompts and question cards: Claude Rido's can_use_tool requests (its question tool
// included) and Pi extensions' UI requests, with the user's answers going back.

#include "agents/claude/claude_messages.h"
#include "agents/claude/permission_answers.h"
#include "agents/pi/pi_requests.h"
#include "records/record_time.h"
#include "session/json_access.h"
#include "session/session.h"
#include "text/white_space.h"

namespace qc {

using namespace agent_json;

namespace {

std::optional<PermissionMode> permission_mode_from_suggestions(const std::vector<json::Value>& suggestions) {
  for (const auto& s : suggestions) {
    if (!is_text(s, "type", "setMode")) continue;
    const auto& mode = member(s, "mode");
    if (!mode.is_string()) continue;
    if (auto parsed = parse_permission_mode(mode.get_ref<const std::string&>())) return parsed;
  }
  return std::nullopt;
}

bool switches_to_bypass(const json::Value& suggestion) {
  return is_text(suggestion, "type", "setMode") && is_text(suggestion, "mode", "bypassPermissions");
}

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

void Session::receive_permission_request(const std::string& request_id, const json::Value& request) {
  PermissionRequest record;
  record.request_id = request_id;
  record.input = member(request, "input");
  const auto& suggestions = member(request, "permission_suggestions");
  if (suggestions.is_array())
    for (const auto& s : suggestions) record.suggestions.push_back(s);
  updated = now_millis();
  const auto& name_v = member(request, "tool_name");
  std::string name = name_v.is_string() ? name_v.get<std::string>() : "Tool";
  std::optional<QuestionSet> questions;
  if (name == "AskUserQuestion")
    if (auto qs = ask_questions_from_input(record.input)) questions.emplace(std::move(*qs));
  const std::string tool_id = text_of(request, "tool_use_id");
  if (auto i = find_tool_item_by_id(items, tool_id)) {
    auto& tool = *items[*i].as<item::Tool>();
    tool.input = record.input;
    tool.permission = std::move(record);
    tool.questions = std::move(questions);
    touch(*i);
    return;
  }
  json::Value input = record.input;
  const std::size_t i = push_tool_item(tool_id, std::move(name), std::move(input));
  auto& tool = *items[i].as<item::Tool>();
  tool.permission = std::move(record);
  tool.opened_by_request = true;
  tool.questions = std::move(questions);
}

void Session::answer_permission(std::size_t index, PermissionDecision decision) {
  if (relay_to_host({{"action", "permission"}, {"item", index}, {"decision", std::string(wire_name(decision))}}))
    return;
  if (!agent_) return;
  auto* tool = pending_tool(items, index);
  if (!tool) return;
  auto& request = *tool->permission;
  json::Value answer;
  std::optional<PermissionMode> new_mode;
  switch (decision) {
    case PermissionDecision::Allow: answer = claude::allow_answer(request.input); break;
    case PermissionDecision::Always: {
      // A switch to bypassing permissions stays on the item for the user to see; it is never
      // granted in passing by "always allow".
      json::Value granted = json::Value::array();
      std::vector<json::Value> kept;
      for (const auto& s : request.suggestions)
        if (!switches_to_bypass(s)) {
          granted.push_back(s);
          kept.push_back(s);
        }
      answer = claude::always_answer(request.input, std::move(granted));
      new_mode = permission_mode_from_suggestions(kept);
      break;
    }
    case PermissionDecision::Deny: answer = claude::deny_answer(); break;
  }
  claude::send_control_response(*agent_, request.request_id, std::move(answer));
  const bool deny = decision == PermissionDecision::Deny;
  request.permission = deny ? PermissionState::Denied : PermissionState::Allowed;
  if (tool->opened_by_request) tool->state = deny ? ToolState::Error : ToolState::Done;
  if (new_mode) permission_mode = *new_mode;
  touch(index);
  notify();
}

void Session::skip_questions(std::size_t index) {
  if (relay_to_host({{"action", "ask_skip"}, {"item", index}})) return;
  if (!agent_) return;
  auto* tool = pending_tool(items, index);
  if (!tool) return;
  claude::send_control_response(*agent_, tool->permission->request_id, claude::questions_dismissed_answer());
  tool->permission->permission = PermissionState::Denied;
  touch(index);
  notify();
}

void Session::submit_question_answers(std::size_t index, std::vector<std::optional<std::string>> answers) {
  auto* tool = pending_tool(items, index);
  if (!tool || !tool->questions || answers.size() != tool->questions->questions.size()) return;
  tool->questions->answers = answers;
  touch(index);
  if (remote) {
    json::Value list = json::Value::array();
    for (const auto& a : answers) list.push_back(a ? json::Value(*a) : json::Value());
    relay_to_host({{"action", "ask_submit"}, {"item", index}, {"answers", std::move(list)}});
    notify();
    return;
  }
  if (agent_) {
    json::Value map = ask_answers_object(tool->questions->questions, answers);
    claude::send_control_response(*agent_, tool->permission->request_id,
                                  claude::questions_answer(tool->permission->input, std::move(map)));
    tool->permission->permission = PermissionState::Allowed;
  }
  notify();
}

void Session::advance_question(std::size_t index) {
  auto* tool = pending_tool(items, index);
  if (!tool || !tool->questions) return;
  auto& set = *tool->questions;
  const std::size_t n = set.questions.size();
  if (set.shown + 1 < n) {
    if (!question_answer_text(set, set.shown)) return;
    ++set.shown;
    touch(index);
    notify();
    return;
  }
  std::vector<std::optional<std::string>> answers;
  for (std::size_t q = 0; q < n; ++q) {
    auto text = question_answer_text(set, q);
    if (!text) return;
    answers.push_back(std::move(text));
  }
  submit_question_answers(index, std::move(answers));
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

void Session::apply_pi_ui_request(const json::Value& request) {
  const std::string request_id = text_of(request, "id");
  const std::string method = text_of(request, "method");
  const auto& title = member(request, "title");
  if (method == "select") {
    item::Question q;
    q.title = title.is_string() ? title.get<std::string>() : "Choose";
    const auto& options = member(request, "options");
    if (options.is_array())
      for (const auto& o : options)
        if (o.is_string()) q.options.push_back(o.get<std::string>());
    q.request_id = request_id;
    items.push_back({std::move(q)});
  } else if (method == "confirm") {
    item::Question q;
    q.title = title.is_string() ? title.get<std::string>() : "Confirm";
    const auto& message = member(request, "message");
    if (message.is_string()) q.message = message.get<std::string>();
    q.options = {"Yes", "No"};
    q.confirm = true;
    q.request_id = request_id;
    items.push_back({std::move(q)});
  } else if (method == "input" || method == "editor") {
    send_agent_line(pi::ui_cancelled(request_id));
    push_notice("A Pi extension asked for text (" + text_of(request, "title") + "); that isn't supported here yet.",
                false);
  } else if (method == "notify") {
    const auto& message = member(request, "message");
    if (message.is_string()) push_notice(message.get<std::string>(), is_text(request, "notifyType", "error"));
  }
  updated = now_millis();
}

void Session::choose_question_option(std::size_t index, std::size_t option) {
  if (relay_to_host({{"action", "answer"}, {"item", index}, {"option", option}})) return;
  if (!agent_ || index >= items.size()) return;
  auto* q = items[index].as<item::Question>();
  if (!q || option >= q->options.size() || q->answer) return;
  send_agent_line(q->confirm ? pi::ui_confirmed(q->request_id, option == 0)
                             : pi::ui_value(q->request_id, q->options[option]));
  q->answer = q->options[option];
  touch(index);
  notify();
}

}  // namespace qc
