#include "ui/chat/transcript/view/transcript_rows.h"

#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "toolkit/qstrings.h"

namespace qc::transcript {
namespace {
using toolkit::qs;


QColor color(metal::Hsla c) { return metal::to_qcolor(c); }

// A call or group whose summary names no icon shows the wrench.
QString icon_or_wrench(std::string_view icon) { return icon.empty() ? QStringLiteral("wrench") : qs(icon); }

}  // namespace

metal::Hsla badge_color(BadgeColor c, const metal::Palette& p) {
  switch (c) {
    case BadgeColor::Gold: return p.warning_text;
    case BadgeColor::Danger: return p.danger_text;
    case BadgeColor::Muted: break;
  }
  return p.text_muted;
}

metal::Hsla row_color(RowColor c, const metal::Palette& p) {
  switch (c) {
    case RowColor::Amber: return p.warning_text;
    case RowColor::Red: return p.danger_text;
    case RowColor::Muted: break;
  }
  return p.text_muted;
}

ToolEntryView tool_entry_view(const item::Tool& tool, std::string_view folder, const metal::Palette& p) {
  const ToolEntryHeader h = tool_entry_header(tool, folder);
  ToolEntryView e;
  e.icon = icon_or_wrench(h.summary.icon);
  e.icon_color = color(h.failed ? p.danger_text : p.text_muted);
  e.icon_opacity = h.failed ? 0.4 : 1;
  e.title = qs(h.summary.text);
  e.title_color = color(h.active ? p.text_primary : p.text_secondary);
  e.active = h.active;
  e.tool_uses = h.tool_uses ? qs(*h.tool_uses) : QString();
  e.badge = h.approval ? qs(h.approval->text) : QString();
  e.badge_color = color(badge_color(h.approval ? h.approval->color : BadgeColor::Muted, p));
  e.background_pill = h.background.kind == BackgroundElement::Kind::PillWithStop;
  e.background_caption = h.background.kind == BackgroundElement::Kind::Caption ? qs(h.background.caption) : QString();
  e.background_button = h.background.kind == BackgroundElement::Kind::BackgroundButton;
  e.expanded = tool.view_flag;
  if (tool.view_flag) {
    for (const auto& s : tool_detail_sections(tool)) e.sections.push_back({qs(s.label), qs(s.text)});
    if (auto plan = tool_plan(tool)) e.plan = qs(*plan);
  }
  return e;
}

void paint_group(const WorkGroupHeader& g, const metal::Palette& p, TranscriptRowView& row) {
  row.group_title = qs(g.title);
  row.group_icon = icon_or_wrench(g.icon);
  row.group_icon_color = color(g.faded_red_icon() ? p.danger_text : p.text_muted);
  row.group_icon_opacity = g.faded_red_icon() ? 0.4 : 1;
  row.group_title_color = color(g.running ? p.text_primary : p.text_secondary);
  row.group_running = g.running;
}

void paint_extension_answer(const std::optional<std::string>& answer, const metal::Palette& p, TranscriptRowView& row) {
  row.answered = answer.has_value();
  row.answer_text = answer ? qs(*answer) : QStringLiteral("Waiting for your answer");
  row.answer_color = color(answer ? p.text_primary : p.warning_text);
}

}  // namespace qc::transcript
