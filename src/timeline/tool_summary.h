#pragma once
// The one line a tool call shows (in the transcript, the dock, a subagent's row): an icon, a
// short sentence and its kind, from the call's name and input alone.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "json/value_fwd.h"

namespace qc {

enum class ToolKind : std::uint8_t { Read, Edit, Run, Web, Search, Other };

// Lower says more about what a group of calls did: Edit and Run, then Read, Web and Search, then Other.
int tool_kind_rank(ToolKind kind);
// The icon's asset path of a call of this kind.
std::string_view tool_kind_icon(ToolKind kind);

struct ToolSummary {
  std::string icon;
  std::string text;
  ToolKind kind = ToolKind::Other;
  friend bool operator==(const ToolSummary&, const ToolSummary&) = default;
};

ToolSummary tool_summary(std::string_view name, const json::Value& input, std::string_view folder);

// The first key whose value is a string (an empty one counts); none otherwise or without an object.
std::optional<std::string> first_string_field(const json::Value& input, std::initializer_list<std::string_view> keys);
// The text up to its first line feed (a carriage return before it dropped), cut to 200 characters.
std::string summary_line(std::string_view text);
// The generic detail of a tool with no rule of its own: todo counts, the plan note, else the
// input as compact JSON; its first line, cut to 160 characters with "…" when anything was cut.
std::string tool_detail(std::string_view name, const json::Value& input);

}  // namespace qc
