// The popovers' rules without a window: the context card's figures, the usage popover, the
// environment list and the previous worktree, and the menu rows of "@", "$" and "/".
#include <gtest/gtest.h>

#include "ui/chat/view/command_menu_rows.h"
#include "ui/chat/view/strip_menus.h"
#include "ui/chat/view/usage_popover.h"

namespace qc::chat {
namespace {

TEST(ContextCard, FiguresColourAndCost) {
  struct Case {
    const char* what;
    std::optional<std::uint64_t> tokens, window;
    double cost;
    const char* usage;
    double fraction;
    bool danger;
    const char* cost_text;
  } cases[] = {
      {"nothing reported yet", std::nullopt, 200000, 0, "No usage yet", 0, false, "USD 0.0000"},
      {"no window: the count alone", 1234, std::nullopt, 0.5, "1.2k", 0, false, "USD 0.50"},
      {"a window of 0 is unknown", 500, 0, 0, "500", 0, false, "USD 0.0000"},
      {"under 10 % keeps one decimal", 9000, 200000, 0.004, "4.5% · 9k/200k", 0.045, false, "USD 0.0040"},
      {"a whole share drops its .0", 8000, 200000, 0.01, "4% · 8k/200k", 0.04, false, "USD 0.01"},
      {"exactly 90 % stays muted", 180000, 200000, 1, "90% · 180k/200k", 0.9, false, "USD 1.00"},
      {"above 90 % turns red", 180200, 200000, 1, "90% · 180.2k/200k", 0.901, true, "USD 1.00"},
      {"over the window: real share, full bar", 224000, 200000, 2.5, "112% · 224k/200k", 1, true, "USD 2.50"},
  };
  for (const auto& c : cases) {
    const ContextCard card = context_card(c.tokens, c.window, c.cost);
    EXPECT_EQ(card.usage, c.usage) << c.what;
    EXPECT_NEAR(card.fraction, c.fraction, 1e-9) << c.what;
    EXPECT_EQ(card.danger, c.danger) << c.what;
    EXPECT_EQ(card.cost, c.cost_text) << c.what;
  }
}

TEST(UsagePopover, MessagesRowsAndResetTimes) {
  const clock::UtcTime now{1'700'000'000, 500'000'000};
  auto in = [&](std::int64_t s) { return clock::UtcTime{now.seconds + s, now.nanos}; };
  struct Reset {
    qint64 in;
    const char* text;
  } resets[] = {{-5, "Reset"},           {0, "Reset"},           {59, "Resets in 1m"},
                {3599, "Resets in 59m"}, {3600, "Resets in 1h 0m"}, {86399, "Resets in 23h 59m"},
                {86400 + 7200, "Resets in 1d 2h"}, {90000, "Resets in 1d 1h"}};
  for (const auto& r : resets) EXPECT_EQ(limit_reset_text(in(r.in), now), r.text) << r.in;
  EXPECT_EQ(limit_reset_text({now.seconds + 60, 0}, now), "Resets in 1m") << "59.5 s ahead";
  EXPECT_EQ(limit_reset_text({now.seconds + 1, 0}, now), "Reset") << "half a second ahead is no whole second";

  using Rows = catalog::PlanLimitRows;
  EXPECT_EQ(usage_popover(UsageBar::Codex, Rows{Rows::Pending{}}, now).message, "Checking…");
  EXPECT_EQ(usage_popover(UsageBar::Codex, Rows{Rows::Pending{}}, now).title, "Codex plan limits");
  const auto note = usage_popover(UsageBar::Claude, Rows{Rows::Note{"Claude reports no plan limits for this login."}}, now);
  EXPECT_EQ(note.title, "Claude plan limits");
  EXPECT_EQ(note.message, "Claude reports no plan limits for this login.");
  EXPECT_EQ(usage_popover(UsageBar::Claude, Rows{std::vector<catalog::PlanLimit>{}}, now).message,
            "This login reports no limits.");

  catalog::PlanLimit week{"Weekly", "critical", "Week", 112.5, in(3 * 3600 + 60), false};
  catalog::PlanLimit session{"Session", "normal", std::nullopt, 12.5, std::nullopt, true};
  const auto p = usage_popover(UsageBar::Claude, Rows{std::vector<catalog::PlanLimit>{week, session}}, now);
  EXPECT_FALSE(p.message);
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[0].used, "112% used");  // halves go to the even neighbour
  EXPECT_EQ(p.rows[0].fraction, 1.0);
  EXPECT_EQ(p.rows[0].reset, "Resets in 3h 1m");
  EXPECT_EQ(p.rows[1].used, "12% used");
  EXPECT_FALSE(p.rows[1].reset);
}

TEST(UsageBar, ChipsForWindowsWithAShortLabel) {
  using Rows = catalog::PlanLimitRows;
  using catalog::PlanLimit;
  const PlanLimit five{"Current session", "warning", "5h", 80.5, std::nullopt, false};
  const PlanLimit opus{"Weekly · Opus", "normal", std::nullopt, 10, std::nullopt, false};
  const PlanLimit week{"Weekly", "critical", "Week", 130, std::nullopt, false};
  const PlanLimit odd{"Odd", "normal", "2h", -4, std::nullopt, false};
  const auto bar = usage_bar_view(UsageBar::Claude, Rows{std::vector<PlanLimit>{five, opus, week, odd}});
  ASSERT_EQ(bar.chips.size(), 3u) << "the Opus window has no chip";
  EXPECT_EQ(bar.chips[0].label, "5h");
  EXPECT_EQ(bar.chips[0].percent, "80%");
  EXPECT_DOUBLE_EQ(bar.chips[0].fraction, 0.805);
  EXPECT_EQ(bar.chips[1].fraction, 1.0) << "130 % fills the track";
  EXPECT_EQ(bar.chips[2].fraction, 0.0) << "a negative share is an empty track";
  EXPECT_TRUE(bar.text.empty());
  struct Case {
    UsageBar source;
    Rows rows;
    const char* text;
  };
  const Case cases[] = {
      {UsageBar::Codex, Rows{Rows::Pending{}}, "Codex limits…"},
      {UsageBar::Claude, Rows{Rows::Note{"Claude reports no plan limits for this login."}}, "Claude limits unavailable"},
      {UsageBar::Codex, Rows{std::vector<PlanLimit>{}}, "Codex limits unavailable"},
      {UsageBar::Claude, Rows{std::vector<PlanLimit>{opus}}, "Claude limits unavailable"},
  };
  for (const Case& c : cases) {
    const auto v = usage_bar_view(c.source, c.rows);
    EXPECT_TRUE(v.chips.empty());
    EXPECT_EQ(v.text, c.text);
  }
}

ProjectEntry entry(std::string name, std::string path, std::optional<std::string> host, bool scratch = false) {
  ProjectEntry e;
  e.name = std::move(name);
  e.path = std::move(path);
  e.environment = host;
  e.environment_label = host ? std::optional<std::string>("label of " + *host + " via " + e.name) : std::nullopt;
  e.is_scratch = scratch;
  return e;
}

TEST(EnvironmentRows, MachinesOnceTargetsAndDisabledRows) {
  WorkspaceProjects projects;
  projects.entries = {entry("app", "/w/app", std::nullopt), entry("scratch", "/s", "build"),
                      entry("tools", "/r/tools", "lab"), entry("app", "/r/app", "lab"),
                      entry("only", "/s2", "empty", true)};
  // The scratch-only machine: listed (labelled by its first project) but disabled.
  projects.entries[1].is_scratch = true;
  auto rows = environment_rows(projects, "", std::nullopt, std::string("app"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].label, "This device");
  EXPECT_TRUE(rows[0].selected);
  EXPECT_EQ(rows[0].target, "/w/app");
  EXPECT_EQ(rows[1].label, "label of build via scratch");
  EXPECT_FALSE(rows[1].target) << "only the scratch folder there";
  EXPECT_EQ(rows[2].label, "label of lab via tools") << "two projects on one machine: listed once, first label";
  EXPECT_EQ(rows[2].target, "/r/app") << "the project of the same name";
  EXPECT_FALSE(rows[2].selected);
  EXPECT_FALSE(rows[3].target);

  // Without a project of that name: the machine's first project other than scratch.
  rows = environment_rows(projects, "box", std::string("lab"), std::string("web"));
  EXPECT_EQ(rows[0].label, "box");
  EXPECT_FALSE(rows[0].selected);
  EXPECT_EQ(rows[0].target, "/w/app");
  EXPECT_TRUE(rows[2].selected);
  EXPECT_EQ(rows[2].target, "/r/tools");
}

TEST(EnvironmentRows, ThePreviousWorktreeUnlessAlreadyAdopted) {
  ProjectEntry p = entry("app", "/w/app", std::nullopt);
  EXPECT_FALSE(previous_worktree_candidate(&p, std::nullopt));
  EXPECT_FALSE(previous_worktree_candidate(nullptr, std::nullopt));
  p.previous_worktree = Worktree{"/wt/a", "feat/a", "/w/app"};
  EXPECT_EQ(previous_worktree_candidate(&p, std::nullopt), p.previous_worktree);
  EXPECT_FALSE(previous_worktree_candidate(&p, Worktree{"/wt/a", "feat/a", "/w/app"}));
  EXPECT_EQ(previous_worktree_candidate(&p, Worktree{"/wt/a", "other", "/w/app"}), p.previous_worktree);
  EXPECT_EQ(previous_worktree_candidate(&p, Worktree{"/wt/b", "feat/a", "/w/app"}), p.previous_worktree);
}

TEST(CommandMenuRows, MentionsCommandsAndSkills) {
  TriggerCandidate folder;
  folder.mention = true;
  folder.path = "a/b/";
  folder.is_dir = true;
  TriggerCandidate top;
  top.mention = true;
  top.path = "README.md";
  TriggerCandidate skill;
  skill.command = {"review", "Review the diff", "", true};
  TriggerCandidate bare;
  bare.command = {"compact", "", "<instructions>", false};
  TriggerCandidate none;
  none.command = {"clear", "", "", false};
  struct Case {
    const TriggerCandidate* c;
    char trigger;
    const char *icon, *prefix, *name, *detail, *pill;
  } cases[] = {
      {&folder, '@', "icons/folder-closed.svg", "", "b", "a", ""},
      {&top, '@', "icons/file-text.svg", "", "README.md", "", ""},
      {&skill, '/', "", "/skill:", "review", "Review the diff", "Personal"},
      {&skill, '$', "", "", "$review", "Review the diff", "Personal Skill"},
      {&bare, '/', "", "", "/compact", "<instructions>", ""},
      {&none, '/', "", "", "/clear", "", ""},
  };
  for (const auto& c : cases) {
    const MenuRowTexts r = command_menu_row(*c.c, c.trigger);
    EXPECT_EQ(r.icon, c.icon) << c.name;
    EXPECT_EQ(r.prefix, c.prefix) << c.name;
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.detail, c.detail) << c.name;
    EXPECT_EQ(r.pill, c.pill) << c.name;
  }
  EXPECT_EQ(menu_empty_text('$', false), "No skills found. Try / to browse provider commands.");
  EXPECT_EQ(menu_empty_text('@', true), "Searching workspace files...");
  EXPECT_EQ(menu_empty_text('@', false), "No matching files or folders.");
  EXPECT_EQ(menu_empty_text('/', false), "No matching command.");
}

}  // namespace
}  // namespace qc::chat
