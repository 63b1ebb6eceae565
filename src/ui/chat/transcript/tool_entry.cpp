#include "ui/chat/transcript/tool_entry.h"

#include "json/json.h"
#include "text/ascii_case.h"
#include "text/text_cut.h"

namespace qc::transcript {

namespace {

bool has_string(const json::Value& input, std::string_view key) { return first_string_field(input, {key}).has_value(); }

std::string field(const json::Value& input, std::initializer_list<std::string_view> keys) {
  return first_string_field(input, keys).value_or("");
}

bool waiting_for_approval(const item::Tool& tool) {
  return tool.permission && tool.permission->permission == PermissionState::Pending;
}

}  // namespace

std::string pretty_json(const json::Value& value) { return json::write_indented(value); }

std::string truncate_with_note(std::string_view text, std::size_t limit) {
  const std::string_view cut = text::cut_chars(text, limit);
  if (cut.size() == text.size()) return std::string(text);
  return std::string(cut) + "\n… (truncated)";
}

ToolEntryHeader tool_entry_header(const item::Tool& tool, std::string_view folder) {
  ToolEntryHeader h;
  h.summary = tool_summary(tool.name, tool.input, folder);
  const bool bg_running = tool.background == TaskStatus::Running;
  h.active = (tool.state == ToolState::Running && !waiting_for_approval(tool)) || bg_running;
  h.failed = tool.state == ToolState::Error || tool.background == TaskStatus::Failed;
  if (tool.subagent_tool_count > 0) h.tool_uses = std::to_string(tool.subagent_tool_count) + " tool uses";
  if (tool.permission) {
    switch (tool.permission->permission) {
      case PermissionState::Pending: h.approval = ApprovalBadge{"Awaiting approval", BadgeColor::Gold}; break;
      case PermissionState::Denied: h.approval = ApprovalBadge{"Declined", BadgeColor::Danger}; break;
      case PermissionState::Cancelled: h.approval = ApprovalBadge{"Cancelled", BadgeColor::Muted}; break;
      case PermissionState::Allowed: break;
    }
  }
  using Kind = BackgroundElement::Kind;
  const bool linked = tool.background_task_id.has_value();
  if (tool.background) {
    if (bg_running && linked) {
      h.background.kind = Kind::PillWithStop;
    } else {
      h.background.kind = Kind::Caption;
      switch (*tool.background) {
        case TaskStatus::Running:
        case TaskStatus::Completed: h.background.caption = "Ran in background"; break;
        case TaskStatus::Failed: h.background.caption = "Failed in background"; break;
        case TaskStatus::Stopped: h.background.caption = "Stopped"; break;
      }
    }
  } else if (linked && !h.failed) {
    h.background.kind = Kind::BackgroundButton;
  }
  return h;
}

std::vector<DetailSection> tool_detail_sections(const item::Tool& tool) {
  std::vector<DetailSection> out;
  const std::string lower = text::ascii_lower(tool.name);
  const json::Value& in = tool.input;
  auto add = [&](std::string label, std::string_view text) {
    out.push_back(DetailSection{std::move(label), truncate_with_note(text, kDetailLimit)});
  };
  const bool edit_texts = has_string(in, "old_string") || has_string(in, "oldText") || has_string(in, "new_string") ||
                          has_string(in, "newText");
  if (lower == "bash") {
    if (auto d = first_string_field(in, {"description"})) add("Description", *d);
    add("Command", field(in, {"command"}));
  } else if (lower == "edit" && edit_texts) {
    add("File", field(in, {"file_path", "path"}));
    add("Replace", field(in, {"old_string", "oldText"}));
    add("With", field(in, {"new_string", "newText"}));
  } else if (lower == "write") {
    add("File", field(in, {"file_path", "path"}));
    add("Content", field(in, {"content"}));
  } else if (lower == "exitplanmode") {
    // the plan block shows it
  } else if (in.is_null() && !tool.partial_input.empty()) {
    add("Input", tool.partial_input);
  } else {
    add("Input", pretty_json(in));
  }
  if (tool.result) add(tool.state == ToolState::Error ? "Error" : "Output", *tool.result);
  return out;
}

std::optional<std::string> tool_plan(const item::Tool& tool) {
  if (text::ascii_lower(tool.name) != "exitplanmode") return std::nullopt;
  return first_string_field(tool.input, {"plan"});
}

}  // namespace qc::transcript
