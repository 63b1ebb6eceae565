#include "ui/sidebar/subagent_row_view.h"

#include "workspace/thread_status.h"
#include "workspace/workspace.h"
#include "toolkit/qstrings.h"

namespace qc::sidebar {

namespace {
using toolkit::qs;
}  // namespace

SubagentRowView subagent_row_view(const Workspace& workspace, const SubagentRow& a) {
  SubagentRowView r;
  r.subagent_key = QString::number(a.key);
  r.item = int(a.item_index);
  r.running = a.state == SubagentState::Running;
  r.led = subagent_led_state(a.state);
  r.title = qs(a.label);
  r.title_tone = r.running ? tone(u"text_primary") : tone(u"text_secondary");
  bool waits = false;
  if (a.child_thread)
    if (const Session* child = workspace.find_thread(*a.child_thread))
      waits = workspace.thread_status_code(*child) == thread_status::kWaiting;
  r.status_label = qs(subagent_state_text(a, waits));
  r.state_shown = !r.status_label.isEmpty();
  r.state_tone = a.state == SubagentState::Failed ? tone(u"danger_text") : tone(u"text_muted");
  if (a.elapsed_ms) r.trailing = qs(format_elapsed(*a.elapsed_ms / 1000));
  r.trailing_shown = !r.trailing.isEmpty();
  if (a.stop) r.stop_tooltip = qs(std::string(subagent_stop_tooltip(*a.stop)));
  r.stop_shown = !r.stop_tooltip.isEmpty();
  if (a.activity) {
    r.icon = qs(a.activity->icon);
    r.detail = qs(a.activity->text);
  }
  r.detail_shown = !r.detail.isEmpty();
  r.icon_shown = r.detail_shown && !r.icon.isEmpty();
  if (r.running && a.summary) r.summary = qs(*a.summary);
  r.summary_shown = !r.summary.isEmpty();
  r.meta = qs(subagent_meta_line(a));
  r.meta_shown = !r.meta.isEmpty();
  r.hover_face = tone(u"hover_veil", 0.5);
  if (a.child_thread) r.child_thread = qs(*a.child_thread);
  return r;
}

}  // namespace qc::sidebar
