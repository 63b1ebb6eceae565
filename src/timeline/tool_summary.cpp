#include "timeline/tool_summary.h"

#include "json/json.h"
#include "text/ascii_case.h"
#include "text/text_cut.h"
#include "timeline/timeline_helpers.h"
#include "timeline/tool_names.h"

namespace qc {

namespace {

std::string_view first_line(std::string_view text) {
  const auto end = text.find('\n');
  if (end == std::string_view::npos) return text;
  std::string_view line = text.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::string replace_underscores(std::string text) {
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

const json::Value* member(const json::Value& input, std::string_view key) {
  if (!input.is_object()) return nullptr;
  auto it = input.find(std::string(key));
  return it == input.end() ? nullptr : &*it;
}

// The app's tool of that name, bare or behind either prefix, when it is one of `names`.
std::optional<std::string_view> app_tool(std::string_view name, std::initializer_list<std::string_view> names) {
  const std::string_view bare = bare_tool_name(name);
  for (auto known : names)
    if (bare == known) return known;
  return std::nullopt;
}

std::optional<ToolSummary> delegation_summary(std::string_view name, const json::Value& input) {
  const auto tool = app_tool(name, {"delegate_task", "task_status", "task_cancel", "orchestrator_capabilities"});
  if (!tool) return std::nullopt;
  ToolSummary s{"icons/bot.svg", {}, ToolKind::Other};
  if (*tool == "task_cancel") {
    s.text = "Stopped a subagent";
  } else if (*tool == "orchestrator_capabilities") {
    s.text = "Looked up agents and models";
  } else if (*tool == "delegate_task") {
    auto title = first_string_field(input, {"title", "task"});
    s.text = title ? summary_line(*title) : "Subagent";
  } else {
    s.text = "Checked on a subagent";
  }
  return s;
}

std::optional<ToolSummary> device_summary(std::string_view name, const json::Value& input) {
  const auto tool = app_tool(name, {"device_list", "device_open", "device_screenshot", "device_close"});
  if (!tool) return std::nullopt;
  std::optional<std::string> target = first_string_field(input, {"deviceId"});
  if (!target) {
    if (auto platform = first_string_field(input, {"platform"})) {
      target = *platform == "android" ? "an Android Emulator" : *platform == "ios" ? "an iOS Simulator" : *platform;
    }
  }
  ToolSummary s{"icons/smartphone.svg", {}, ToolKind::Other};
  const json::Value* shutdown = member(input, "shutdown");
  if (*tool == "device_list") {
    s.text = "Listed devices";
  } else if (*tool == "device_open") {
    s.text = target ? "Opened " + *target : "Opened a device";
  } else if (*tool == "device_close" && shutdown && shutdown->is_boolean() && shutdown->get<bool>()) {
    s.text = target ? "Powered off " + *target : "Powered off devices";
  } else if (*tool == "device_close") {
    s.text = target ? "Closed " + *target : "Closed devices";
  } else {
    s.text = "Took a device screenshot";
  }
  return s;
}

std::string rel(const std::string& path, std::string_view folder) {
  return display_relative_path(path, folder);
}

// The named tools' rules; none when the name has none.
std::optional<std::pair<std::string, ToolKind>> named_summary(const std::string& lower, std::string_view name,
                                                              const json::Value& input, std::string_view folder) {
  using K = ToolKind;
  auto value = [&](std::initializer_list<std::string_view> keys) { return first_string_field(input, keys); };
  if (lower == "ls") {
    auto v = value({"path"});
    return std::pair{v ? "Listed " + rel(*v, folder) : "Listed files", K::Search};
  }
  if (lower == "bash") {
    auto v = value({"command"});
    return std::pair{v ? summary_line(*v) : "Ran command", K::Run};
  }
  if (lower == "read" || lower == "notebookread") {
    auto v = value({"file_path", "path", "notebook_path"});
    return std::pair{v ? "Read " + rel(*v, folder) : "Read file", K::Read};
  }
  if (lower == "edit" || lower == "write" || lower == "multiedit" || lower == "notebookedit") {
    auto v = value({"file_path", "path", "notebook_path"});
    return std::pair{v ? rel(*v, folder) : "Changed a file", K::Edit};
  }
  if (lower == "grep" || lower == "glob" || lower == "find") {
    auto v = value({"pattern", "query"});
    return std::pair{v ? "Searched for " + summary_line(*v) : "Searched code", K::Search};
  }
  if (lower == "task" || lower == "agent") {
    auto v = value({"description"});
    return std::pair{v ? *v : "Subagent", K::Other};
  }
  if (lower == "monitor") {
    auto v = value({"description", "command"});
    return std::pair{v ? summary_line(*v) : "Monitor", K::Other};
  }
  if (lower == "webfetch") {
    auto v = value({"url"});
    return std::pair{v ? *v : "Fetched a page", K::Web};
  }
  if (lower == "websearch") {
    auto v = value({"query"});
    return std::pair{v ? "Web search: " + *v : "Web search", K::Web};
  }
  if (lower == "killshell" || lower == "bashoutput") return std::pair{std::string(name), K::Run};
  if (lower == "swarm") {
    const auto action = value({"action"});
    const auto target = value({"label", "prompt"});
    if (action && *action == "spawn") return std::pair{target ? "Spawn agent: " + summary_line(*target) : "Spawn agent", K::Other};
    if (action && !action->empty()) return std::pair{"Swarm: " + replace_underscores(*action), K::Other};
    return std::pair{std::string("Swarm"), K::Other};
  }
  if (lower == "subagent") {
    const json::Value* list = member(input, "tasks");
    if (!list) list = member(input, "chain");
    if (list && list->is_array()) return std::pair{std::to_string(list->size()) + " subagents", K::Other};
    auto v = value({"description", "task"});
    return std::pair{v ? summary_line(*v) : "Subagent", K::Other};
  }
  return std::nullopt;
}

}  // namespace

int tool_kind_rank(ToolKind kind) {
  switch (kind) {
    case ToolKind::Edit:
    case ToolKind::Run: return 0;
    case ToolKind::Read:
    case ToolKind::Web:
    case ToolKind::Search: return 1;
    case ToolKind::Other: return 2;
  }
  return 2;
}

std::string_view tool_kind_icon(ToolKind kind) {
  switch (kind) {
    case ToolKind::Read: return "icons/eye.svg";
    case ToolKind::Edit: return "icons/square-pen.svg";
    case ToolKind::Run: return "icons/terminal.svg";
    case ToolKind::Web: return "icons/globe.svg";
    case ToolKind::Search: return "icons/search.svg";
    case ToolKind::Other: return "icons/wrench.svg";
  }
  return "icons/wrench.svg";
}

std::optional<std::string> first_string_field(const json::Value& input, std::initializer_list<std::string_view> keys) {
  for (auto key : keys) {
    const json::Value* v = member(input, key);
    if (v && v->is_string()) return v->get<std::string>();
  }
  return std::nullopt;
}

std::string summary_line(std::string_view text) { return std::string(text::cut_chars(first_line(text), 200)); }

std::string tool_detail(std::string_view name, const json::Value& input) {
  const std::string lower = text::ascii_lower(name);
  std::string detail;
  const json::Value* todos = member(input, "todos");
  if (lower == "todowrite" && todos && todos->is_array()) {
    detail = std::to_string(todos->size()) + " items";
  } else if (lower == "exitplanmode") {
    detail = "Plan ready for review";
  } else if (input.is_null() || (input.is_object() && input.empty())) {
    return {};
  } else {
    detail = json::write_compact(input);
  }
  std::string_view whole = detail;
  if (whole.ends_with('\n')) whole.remove_suffix(1);  // one trailing line feed is no further line
  const std::string_view line = first_line(whole);
  const bool more_lines = line.size() < whole.size();
  const std::string_view cut = text::cut_chars(line, 160);
  std::string out(cut);
  if (more_lines || cut.size() < line.size()) out += "…";
  return out;
}

ToolSummary tool_summary(std::string_view name, const json::Value& input, std::string_view folder) {
  if (auto s = delegation_summary(name, input)) return *s;
  if (auto s = device_summary(name, input)) return *s;

  const std::string lower = text::ascii_lower(name);
  ToolSummary s;
  if (auto named = named_summary(lower, name, input, folder)) {
    s.text = std::move(named->first);
    s.kind = named->second;
  } else if (name.starts_with("mcp__")) {
    std::string_view rest = name.substr(5);
    const auto split = rest.find("__");
    const std::string_view server = rest.substr(0, split);
    const std::string tool = split == std::string_view::npos ? "" : replace_underscores(std::string(rest.substr(split + 2)));
    s.text = std::string(server) + ": " + tool;
    s.kind = ToolKind::Other;
  } else {
    const std::string detail = tool_detail(name, input);
    s.text = detail.empty() ? std::string(name) : std::string(name) + " " + detail;
    s.kind = ToolKind::Other;
  }

  if (lower == "task" || lower == "agent" || lower == "swarm" || lower == "subagent") {
    s.icon = "icons/bot.svg";
  } else if (lower == "monitor") {
    s.icon = "icons/eye.svg";
  } else if (name.starts_with("mcp__")) {
    s.icon = "icons/hammer.svg";
  } else if (name.empty()) {
    s.icon = "icons/wrench.svg";
  } else {
    s.icon = std::string(tool_kind_icon(s.kind));
  }
  return s;
}

}  // namespace qc
