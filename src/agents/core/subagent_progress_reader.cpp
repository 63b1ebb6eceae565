#include "agents/core/subagent_progress_reader.h"

#include <cmath>
#include <limits>
#include <string>

#include "agents/core/event_values.h"
#include "text/text_cut.h"

namespace qc {
namespace {

constexpr std::size_t kLineChars = 200;

const json::Value* member(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const std::string* string_member(const json::Value& object, const char* key) {
  const json::Value* v = member(object, key);
  return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

bool is_tool_call(const json::Value& item) {
  const std::string* type = string_member(item, "type");
  return type && *type == "toolCall";
}

std::uint64_t usage_figure(const json::Value& usage, const char* key) {
  const json::Value* v = member(usage, key);
  if (!v) return 0;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v->get<std::int64_t>());
  return 0;
}

std::optional<std::int64_t> exit_code(const json::Value& result) {
  const json::Value* v = member(result, "exitCode");
  if (!v) return std::nullopt;
  if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
  }
  return std::nullopt;  // fractions, and numbers past the signed 64-bit range
}

std::string first_line_cut(std::string_view text) {
  return std::string(text::cut_chars(text::first_nonblank_line(text), kLineChars));
}

void apply_result(SubagentMember& m, const json::Value& result, std::uint64_t now) {
  const std::string* task = string_member(result, "task");
  m.label = task && !text::is_blank(*task) ? first_line_cut(*task) : std::string("Subagent");

  const std::string* agent = string_member(result, "agent");
  m.kind = agent && !text::is_blank(*agent) ? std::optional<std::string>(*agent) : std::nullopt;

  static const json::Value kNoMessages = json::Value::array();
  const json::Value* messages = member(result, "messages");
  if (!messages || !messages->is_array()) messages = &kNoMessages;

  m.tool_uses = 0;
  for (const auto& message : *messages) {
    const json::Value* content = member(message, "content");
    if (!content || !content->is_array()) continue;
    for (const auto& item : *content)
      if (is_tool_call(item)) ++m.tool_uses;
  }

  m.tool.reset();
  for (auto message = messages->rbegin(); message != messages->rend() && !m.tool; ++message) {
    const json::Value* content = member(*message, "content");
    if (!content || !content->is_array()) continue;
    for (auto item = content->rbegin(); item != content->rend(); ++item) {
      if (!is_tool_call(*item)) continue;
      const std::string* name = string_member(*item, "name");
      const json::Value* arguments = member(*item, "arguments");
      json::Value summary = arguments && arguments->is_object() ? summarize_tool_arguments(*arguments) : json::Value();
      m.tool.emplace(name ? *name : std::string("tool"), std::move(summary));
      break;
    }
  }

  m.summary.reset();
  for (auto message = messages->rbegin(); message != messages->rend(); ++message) {
    const std::string* role = string_member(*message, "role");
    if (!role || *role != "assistant") continue;
    const json::Value* content = member(*message, "content");
    std::string text = value_text(content ? *content : json::Value());
    std::string line = first_line_cut(text);
    if (line.empty()) continue;
    m.summary = std::move(line);
    break;
  }

  const json::Value* usage = member(result, "usage");
  std::uint64_t tokens = 0;
  if (usage)
    for (const char* key : {"input", "output", "cacheRead", "cacheWrite"}) {
      const std::uint64_t figure = usage_figure(*usage, key);
      tokens = figure > std::numeric_limits<std::uint64_t>::max() - tokens ? std::numeric_limits<std::uint64_t>::max()
                                                                           : tokens + figure;
    }
  m.tokens = tokens > 0 ? std::optional<std::uint64_t>(tokens) : std::nullopt;

  const auto code = exit_code(result);
  const std::string* stop = string_member(result, "stopReason");
  if (stop && text::is_blank(*stop)) stop = nullptr;
  SubagentStatus status;
  if (!code || *code < 0)
    status = SubagentStatus::Running;
  else if (stop && *stop == "error")
    status = SubagentStatus::Failed;
  else if (stop && *stop == "aborted")
    status = SubagentStatus::Stopped;
  else
    status = *code == 0 ? SubagentStatus::Completed : SubagentStatus::Failed;
  m.set_status(status, now);
}

}  // namespace

void apply_subagent_results(SubagentProgress* progress, const json::Value* details, std::uint64_t now) {
  if (!progress || !details) return;
  const json::Value* results = member(*details, "results");
  if (!results || !results->is_array() || results->empty()) return;
  std::size_t index = 0;
  for (const auto& result : *results) {
    const std::string id = std::to_string(index++);
    SubagentMember* m = nullptr;
    for (auto& existing : progress->members)
      if (existing.id == id) {
        m = &existing;
        break;
      }
    if (!m) {
      SubagentMember fresh;
      fresh.id = id;
      fresh.started = now;
      progress->members.push_back(std::move(fresh));
      m = &progress->members.back();
    }
    apply_result(*m, result, now);
  }
}

json::Value summarize_tool_arguments(const json::Value& arguments) {
  json::Value out = json::Value::object();
  if (!arguments.is_object()) return out;
  for (auto it = arguments.begin(); it != arguments.end(); ++it) {
    if (!it.value().is_string()) continue;
    std::string_view s = it.value().get_ref<const std::string&>();
    std::string_view line = s.substr(0, s.find('\n'));
    if (line.size() < s.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    out[it.key()] = std::string(text::cut_chars(line, kLineChars));
  }
  return out;
}

}  // namespace qc
