#include "ui/chat/dock/approval_card.h"

#include "json/json.h"
#include "timeline/tool_summary.h"
#include "ui/chat/transcript/tool_entry.h"

namespace qc::dock {

namespace {

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (n == name) return true;
  return false;
}

std::string text_member(const json::Value& v, const char* key) {
  if (!v.is_object()) return {};
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string approval_title(std::string_view name) {
  if (one_of(name, {"Bash", "BashOutput", "KillShell"})) return "Command approval";
  if (one_of(name, {"Read", "Glob", "Grep", "LS", "NotebookRead"})) return "File read approval";
  if (one_of(name, {"Edit", "Write", "MultiEdit", "NotebookEdit"})) return "File change approval";
  if (name.starts_with("mcp__")) return "App permission approval";
  return "App access approval";
}

std::string approval_detail(const item::Tool& tool) {
  if (auto v = first_string_field(tool.input, {"command", "file_path", "notebook_path", "path", "pattern", "url"}))
    return *v;
  if (tool.input.is_object() && tool.input.empty()) return tool.name;
  return transcript::pretty_json(tool.input);
}

std::optional<std::string> mcp_label(std::string_view name) {
  if (!name.starts_with("mcp__")) return std::nullopt;
  std::string rest(name.substr(5));
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest.compare(i, 2, "__") == 0) {
      out += " · ";
      ++i;
    } else {
      out += rest[i];
    }
  }
  return out;
}

bool has_permission_suggestion(const PermissionRequest& request) {
  for (const auto& s : request.suggestions) {
    const std::string type = text_member(s, "type");
    if (type == "addRules" || type == "replaceRules") return true;
    if (type == "setMode" && text_member(s, "mode") == "acceptEdits") return true;
  }
  return false;
}

std::vector<std::string> always_allow_grants(const PermissionRequest& request) {
  std::vector<std::string> out;
  for (const auto& s : request.suggestions) {
    const std::string type = text_member(s, "type");
    if (type == "addRules" || type == "replaceRules") {
      auto rules = s.find("rules");
      if (rules == s.end() || !rules->is_array()) continue;
      for (const auto& rule : *rules) {
        const std::string tool = text_member(rule, "toolName");
        const std::string content = text_member(rule, "ruleContent");
        if (tool.empty()) continue;
        out.push_back("Allow " + tool + (content.empty() ? "" : "(" + content + ")"));
      }
    } else if (type == "setMode" && text_member(s, "mode") == "acceptEdits") {
      out.push_back("Accept file edits without asking");
    }
  }
  return out;
}

std::optional<std::string> approval_counter(std::size_t pending) {
  if (pending <= 1) return std::nullopt;
  return "1/" + std::to_string(pending);
}

std::string approval_full_input(const item::Tool& tool) {
  return transcript::truncate_with_note(transcript::pretty_json(tool.input), transcript::kDetailLimit);
}

}  // namespace qc::dock
