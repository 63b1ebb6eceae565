#include "ui/chat/view/panel_rows.h"

#include "ui/chat/view/setup_panel.h"
#include "ui/chat/view/usage_popover.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "toolkit/qstrings.h"

namespace qc::chat {
namespace {
using toolkit::qs;


}  // namespace

UsagePanel usage_panel_view(const UsagePopover& p, const metal::Palette& palette) {
  UsagePanel m;
  m.title = qs(p.title);
  m.message = qs(p.message);
  for (const auto& r : p.rows)
    m.rows.push_back({qs(r.label), qs(r.used), r.fraction, metal::to_qcolor(usage_severity_color(palette, r.severity)),
                      qs(r.reset)});
  m.claude_selected = p.selected != UsageBar::Codex;
  m.codex_selected = p.selected == UsageBar::Codex;
  return m;
}

SetupPanelView setup_panel_view(const SetupPanel& p, const metal::Palette& palette, bool details_open) {
  SetupPanelView m;
  m.shown = true;
  m.title = qs(p.title);
  m.title_color = metal::to_qcolor(p.failed_colour ? palette.danger_text : palette.text_muted);
  m.running = p.running;
  m.elapsed = qs(p.elapsed);
  m.error = qs(p.error);
  for (std::size_t i = 0; i < p.steps.size(); ++i) {
    const auto& s = p.steps[i];
    m.steps.push_back({static_cast<int>(i), qs(s.name), s.state == git::SetupState::Running, qs(s.icon),
                       metal::to_qcolor(setup_step_color(palette, s.state)), qs(s.time)});
  }
  if (details_open)
    for (const auto& [label, value] : p.details) m.details.push_back({qs(label), qs(value)});
  return m;
}

}  // namespace qc::chat
