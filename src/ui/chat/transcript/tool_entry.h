#pragma once
// What the row of one tool call shows: its header (summary, badges, light) and, unfolded, its
// labelled detail sections.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/timeline_item.h"
#include "timeline/tool_summary.h"

namespace qc::transcript {

// The value as indented JSON, two spaces per level.
std::string pretty_json(const json::Value& value);
// The first `limit` characters, followed by "\n… (truncated)" when the text is longer.
std::string truncate_with_note(std::string_view text, std::size_t limit);
inline constexpr std::size_t kDetailLimit = 6000;

enum class BadgeColor : std::uint8_t { Gold, Danger, Muted };

struct ApprovalBadge {
  std::string text;  // "Awaiting approval", "Declined", "Cancelled"
  BadgeColor color = BadgeColor::Muted;
  friend bool operator==(const ApprovalBadge&, const ApprovalBadge&) = default;
};

struct BackgroundElement {
  enum class Kind : std::uint8_t { None, PillWithStop, Caption, BackgroundButton };
  Kind kind = Kind::None;
  std::string caption;  // for Caption: "Ran in background", "Failed in background", "Stopped"
  friend bool operator==(const BackgroundElement&, const BackgroundElement&) = default;
};

struct ToolEntryHeader {
  ToolSummary summary;
  bool active = false;  // the light and the title in the primary colour
  bool failed = false;  // the icon in the faded danger colour
  std::optional<std::string> tool_uses;  // "{} tool uses"
  std::optional<ApprovalBadge> approval;
  BackgroundElement background;
};

ToolEntryHeader tool_entry_header(const item::Tool& tool, std::string_view folder);

struct DetailSection {
  std::string label;
  std::string text;
  friend bool operator==(const DetailSection&, const DetailSection&) = default;
};

// The sections of the unfolded entry, the output or error last. Every section is cut like the
// output, so a huge write or input is never laid out whole.
std::vector<DetailSection> tool_detail_sections(const item::Tool& tool);
// The plan an "ExitPlanMode" call shows as markdown.
std::optional<std::string> tool_plan(const item::Tool& tool);

}  // namespace qc::transcript
