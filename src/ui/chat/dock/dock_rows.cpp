#include "ui/chat/dock/dock_rows.h"

#include "clock/clock.h"
#include "records/record_time.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "toolkit/qstrings.h"

namespace qc::dock {
namespace {
using toolkit::qs;


QColor color(metal::Hsla c) { return metal::to_qcolor(c); }

}  // namespace

QString dock_moment(std::uint64_t ms) {
  return qs(clock::moment_label(wall_time(ms)));
}

NoticeView notice_view(const DockNotice& n, const metal::Palette& p) {
  NoticeView v;
  switch (n.kind) {
    case DockNotice::Kind::RunningTasks:
      v.kind = QStringLiteral("tasks");
      v.light = true;
      v.light_color = color(n.tasks.waiting ? p.success_text : p.text_primary);
      v.title = qs(n.tasks.text);
      v.title_strong = true;
      v.detail = n.tasks.labels ? qs(*n.tasks.labels) : QString();
      v.stop_shown = true;
      break;
    case DockNotice::Kind::UsageLimit:
      v.kind = QStringLiteral("limit");
      v.icon = QStringLiteral("gauge");
      v.title = QStringLiteral("Usage limit reached");
      v.title_strong = true;
      v.detail = n.resume_at ? "Continues at " + dock_moment(*n.resume_at) : "Resets at " + dock_moment(n.resets_at);
      v.cancel_resume_shown = n.resume_at.has_value();
      v.schedule_resume_shown = !n.resume_at;
      break;
    case DockNotice::Kind::BranchChanged:
      v.kind = QStringLiteral("branch");
      v.icon = QStringLiteral("git-branch");
      v.title = "Branch changed — was " + qs(n.recorded_branch);
      v.tooltip =
          qs("This thread last ran on " + n.recorded_branch + ". Sending will continue on " + n.current_branch + ".");
      v.branch_shown = true;
      v.previous_branch = qs(n.recorded_branch);
      break;
  }
  return v;
}

TaskListView task_list_view(const std::vector<Todo>& todos, const metal::Palette& p) {
  TaskListView v;
  v.shown = true;
  const TaskSummary s = task_summary(todos);
  v.current = qs(s.current);
  v.count = qs(s.count);
  v.count_color = color(s.all_done ? p.success_text : p.text_muted);
  if (s.progress_strip)
    for (const auto& t : todos)
      v.segments.push_back(t.status == Todo::Status::Completed    ? color(p.success_text)
                           : t.status == Todo::Status::InProgress ? color(p.info_text)
                                                                  : color(metal::with_alpha(p.text_muted, p.text_muted.a * 0.25f)));
  for (const auto& t : todos) {
    TaskStepView step;
    step.text = qs(t.text);
    switch (t.status) {
      case Todo::Status::Completed:
        step.icon = QStringLiteral("check");
        step.icon_color = color(p.success_text);
        step.text_color = color(p.text_muted);
        step.text_opacity = 0.7;
        break;
      case Todo::Status::InProgress:
        step.icon = QStringLiteral("circle-dot");
        step.icon_color = color(p.hue_blue);
        step.text_color = color(p.text_primary);
        step.now = true;
        break;
      case Todo::Status::Pending:
        step.icon = QStringLiteral("circle");
        step.icon_color = color(p.text_muted);
        step.icon_opacity = 0.4;
        step.text_color = color(p.text_muted);
        break;
    }
    v.todos.push_back(std::move(step));
  }
  return v;
}

}  // namespace qc::dock
