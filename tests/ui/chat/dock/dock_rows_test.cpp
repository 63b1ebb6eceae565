// What the dock's notices and task list show, as the view binds them: which light or icon, which
// buttons, which texts and colours, for each kind and state.
#include <gtest/gtest.h>

#include <limits>

#include "ui/chat/dock/dock_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::dock {
namespace {

QColor c(metal::Hsla h) { return metal::to_qcolor(h); }

TEST(DockRows, EachNoticeKindShowsItsLightIconAndButtons) {
  const metal::Palette& p = metal::graphite();
  DockNotice tasks;
  tasks.kind = DockNotice::Kind::RunningTasks;
  tasks.tasks = {"Waiting on subagent review", std::nullopt, true};
  DockNotice several = tasks;
  several.tasks = {"Running 2 background tasks", "x · y", false};
  DockNotice limit;
  limit.kind = DockNotice::Kind::UsageLimit;
  limit.resets_at = 1'700'000'000'000ull;
  DockNotice scheduled = limit;
  scheduled.resume_at = 1'700'000'600'000ull;
  DockNotice branch;
  branch.kind = DockNotice::Kind::BranchChanged;
  branch.recorded_branch = "main";
  branch.current_branch = "feature";

  struct Case {
    const DockNotice& notice;
    QString kind;
    bool light;
    QColor light_color;
    QString icon, title;
    bool strong;
    QString detail;
    bool stop, cancel, schedule, restore;
  };
  const QColor none;
  const Case cases[] = {
      {tasks, "tasks", true, c(p.success_text), "", "Waiting on subagent review", true, "", true, false, false, false},
      {several, "tasks", true, c(p.text_primary), "", "Running 2 background tasks", true, "x · y", true, false, false,
       false},
      {limit, "limit", false, none, "gauge", "Usage limit reached", true, "Resets at " + dock_moment(limit.resets_at),
       false, false, true, false},
      {scheduled, "limit", false, none, "gauge", "Usage limit reached", true,
       "Continues at " + dock_moment(*scheduled.resume_at), false, true, false, false},
      {branch, "branch", false, none, "git-branch", QString::fromUtf8("Branch changed — was main"), false, "", false,
       false, false, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.title.toStdString());
    const NoticeView v = notice_view(k.notice, p);
    EXPECT_EQ(v.kind, k.kind);
    EXPECT_EQ(v.light, k.light);
    EXPECT_EQ(v.light_color, k.light_color);
    EXPECT_EQ(v.icon, k.icon);
    EXPECT_EQ(v.title, k.title);
    EXPECT_EQ(v.title_strong, k.strong);
    EXPECT_EQ(v.detail, k.detail);
    EXPECT_EQ(v.stop_shown, k.stop);
    EXPECT_EQ(v.cancel_resume_shown, k.cancel);
    EXPECT_EQ(v.schedule_resume_shown, k.schedule);
    EXPECT_EQ(v.branch_shown, k.restore);
  }
  const NoticeView b = notice_view(branch, p);
  EXPECT_EQ(b.previous_branch, "main");
  EXPECT_EQ(b.tooltip, "This thread last ran on main. Sending will continue on feature.");
  EXPECT_TRUE(notice_view(tasks, p).tooltip.isEmpty());
}

TEST(DockRows, AFarFutureMomentStaysInTheFuture) {
  // Any figure a file or an agent gave: the label is the clock's last year, never before 1970.
  for (std::uint64_t ms : {std::uint64_t{9'300'000'000'000'000}, std::numeric_limits<std::uint64_t>::max()}) {
    const QString label = dock_moment(ms);
    EXPECT_TRUE(label.contains(QStringLiteral("2262"))) << label.toStdString();
  }
}

TEST(DockRows, TaskStepsByStatus) {
  const metal::Palette& p = metal::graphite();
  const std::vector<Todo> todos = {
      {"Read", Todo::Status::Completed}, {"Write", Todo::Status::InProgress}, {"Test", Todo::Status::Pending}};
  const TaskListView v = task_list_view(todos, p);
  EXPECT_TRUE(v.shown);
  EXPECT_EQ(v.count_color, c(p.text_muted));
  ASSERT_EQ(v.todos.size(), 3);

  struct Case {
    QString icon;
    QColor icon_color;
    double icon_opacity;
    QColor text_color;
    double text_opacity;
    bool now;
  };
  const Case cases[] = {
      {"check", c(p.success_text), 1, c(p.text_muted), 0.7, false},
      {"circle-dot", c(p.hue_blue), 1, c(p.text_primary), 1, true},
      {"circle", c(p.text_muted), 0.4, c(p.text_muted), 1, false},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TaskStepView& s = v.todos[i];
    EXPECT_EQ(s.text, QString::fromStdString(todos[static_cast<std::size_t>(i)].text));
    EXPECT_EQ(s.icon, cases[i].icon);
    EXPECT_EQ(s.icon_color, cases[i].icon_color);
    EXPECT_DOUBLE_EQ(s.icon_opacity, cases[i].icon_opacity);
    EXPECT_EQ(s.text_color, cases[i].text_color);
    EXPECT_DOUBLE_EQ(s.text_opacity, cases[i].text_opacity);
    EXPECT_EQ(s.now, cases[i].now);
  }

  // Every step done: the count turns green.
  const TaskListView done = task_list_view({{"Read", Todo::Status::Completed}}, p);
  EXPECT_EQ(done.count_color, c(p.success_text));
}

// The progress bar: a segment per step, in order, faint pending, blue in progress, green done;
// only for lists of 2 to 10 steps.
TEST(DockRows, TaskProgressSegments) {
  for (const metal::Palette* p : {&metal::graphite(), &metal::bone()}) {
    const TaskListView v = task_list_view(
        {{"a", Todo::Status::Pending}, {"b", Todo::Status::InProgress}, {"c", Todo::Status::Completed}}, *p);
    ASSERT_EQ(v.segments.size(), 3);
    EXPECT_EQ(v.segments[0], c(metal::with_alpha(p->text_muted, p->text_muted.a * 0.25f)));
    EXPECT_LT(v.segments[0].alphaF(), 0.3);
    EXPECT_EQ(v.segments[1], c(p->info_text));
    EXPECT_EQ(v.segments[2], c(p->success_text));
  }
  EXPECT_TRUE(task_list_view({{"a", Todo::Status::Pending}}, metal::graphite()).segments.empty()) << "one step: no bar";
  std::vector<Todo> eleven(11, Todo{"x", Todo::Status::Pending});
  EXPECT_TRUE(task_list_view(eleven, metal::graphite()).segments.empty());
  eleven.pop_back();
  EXPECT_EQ(task_list_view(eleven, metal::graphite()).segments.size(), 10);
}

}  // namespace
}  // namespace qc::dock
