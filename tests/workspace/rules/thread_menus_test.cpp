#include "workspace/thread_menus.h"

#include <gtest/gtest.h>

#include "support/scoped_tz.h"

namespace qc {
namespace {

using Kind = MenuEntry::Kind;

ThreadMenuFacts thread(std::uint64_t key = 7) {
  ThreadMenuFacts t;
  t.thread = key;
  t.thread_id = "t-7";
  t.title = "Fix login";
  t.has_first_message = true;
  t.folder = "/work/app";
  t.branch = "fix-login";
  t.project = ThreadMenuFacts::Project{2, "/work/app", std::nullopt, "app"};
  return t;
}

std::vector<SnoozePreset> presets() {
  test::ScopedTz tz("UTC0");
  return snooze_presets(clock::WallTime(std::chrono::hours(24 * 20000 + 8)), false);
}

// The menu written one entry per line: "label [icon] (disabled) (checked) (danger)", "---" for a
// separator, submenus followed by their entries indented.
std::string outline(const std::vector<MenuEntry>& entries, const std::string& indent = "") {
  std::string out;
  for (const auto& e : entries) {
    if (e.kind == Kind::Separator) {
      out += indent + "---\n";
      continue;
    }
    out += indent + e.label;
    if (!e.icon.empty()) out += " [" + e.icon + "]";
    if (!e.enabled) out += " (disabled)";
    if (e.checked) out += " (checked)";
    if (e.danger) out += " (danger)";
    out += "\n";
    if (e.kind == Kind::Submenu) out += outline(e.children, indent + "  ");
  }
  return out;
}

const MenuEntry* find(const std::vector<MenuEntry>& entries, std::string_view label) {
  for (const auto& e : entries) {
    if (e.label == label) return &e;
  }
  return nullptr;
}

TEST(ThreadMenu, FullMenuOfAnOrdinaryThread) {
  const Menu m = thread_context_menu(thread(), true, std::nullopt, presets());
  EXPECT_EQ(m.min_width, 208);
  EXPECT_EQ(m.max_width, 384);
  EXPECT_EQ(outline(m.entries),
            "New thread on fix-login [message-square-plus]\n"
            "Pin thread [pin]\n"
            "Settle thread [circle-check]\n"
            "Snooze [clock]\n"
            "  In 1 hour (09:00)\n"
            "  In 3 hours (11:00)\n"
            "  This evening (18:00)\n"
            "  Tomorrow (09:00)\n"
            "  Next week (Mon 09:00)\n"
            "  ---\n"
            "  Custom\u2026\n"
            "---\n"
            "Rename thread [pencil]\n"
            "Regenerate title [refresh-cw]\n"
            "Mark unread [mail-open]\n"
            "Filter by app [folder-tree]\n"
            "Auto-settle behavior [timer]\n"
            "  Enabled (checked)\n"
            "  Disabled\n"
            "---\n"
            "Copy [copy]\n"
            "  Path [folder]\n"
            "  Branch [git-branch]\n"
            "  Thread ID [hash]\n"
            "Project settings [settings]\n"
            "---\n"
            "Archive thread [archive]\n"
            "Delete [trash] (danger)\n");
}

TEST(ThreadMenu, EdgeCasesByTable) {
  struct Case {
    const char* what;
    std::function<void(ThreadMenuFacts&)> set;
    bool from_sidebar;
    std::optional<ProjectFilter> filter;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    std::vector<std::string> disabled;
  };
  const Case cases[] = {
      {"pinned, settled and snoozed at once",
       [](auto& t) { t.pinned = t.settled = t.snoozed = true; },
       true,
       std::nullopt,
       {"Unpin thread", "Un-settle thread", "Wake thread"},
       {"Snooze", "Pin thread", "Settle thread"},
       {}},
      {"waiting for a permission answer: Snooze stays, disabled",
       [](auto& t) { t.needs_attention = true; },
       true,
       std::nullopt,
       {"Snooze"},
       {},
       {"Snooze"}},
      {"first message waiting for its worktree: Snooze disabled",
       [](auto& t) { t.worktree_setup = true; },
       true,
       std::nullopt,
       {"Snooze"},
       {},
       {"Snooze"}},
      {"no user message: no Regenerate title",
       [](auto& t) { t.has_first_message = false; },
       true,
       std::nullopt,
       {},
       {"Regenerate title", "Regenerating\u2026"},
       {}},
      {"regenerating",
       [](auto& t) { t.regenerating = true; },
       true,
       std::nullopt,
       {"Regenerating\u2026"},
       {"Regenerate title"},
       {"Regenerating\u2026"}},
      {"the chat header's menu has no filter entry", [](auto&) {}, false, std::nullopt, {}, {"Filter by app"}, {}},
      {"filtered to its own project",
       [](auto&) {},
       true,
       ProjectFilter{"/work/app/", std::nullopt},
       {"Show all projects"},
       {"Filter by app"},
       {}},
      {"a project of the same path on another host is not the same",
       [](auto&) {},
       true,
       ProjectFilter{"/work/app", "host-b"},
       {"Filter by app"},
       {"Show all projects"},
       {}},
      {"working: Archive disabled",
       [](auto& t) { t.working = true; },
       true,
       std::nullopt,
       {"Archive thread"},
       {},
       {"Archive thread"}},
      {"no branch: no New thread on",
       [](auto& t) { t.branch.reset(); },
       true,
       std::nullopt,
       {},
       {"New thread on fix-login"},
       {}},
      {"no project: no filter, no project settings",
       [](auto& t) { t.project.reset(); },
       true,
       std::nullopt,
       {"Rename thread", "Copy"},
       {"Filter by app", "Project settings"},
       {}},
  };
  for (const Case& c : cases) {
    ThreadMenuFacts t = thread();
    c.set(t);
    const Menu m = thread_context_menu(t, c.from_sidebar, c.filter, presets());
    for (const auto& l : c.present) EXPECT_NE(find(m.entries, l), nullptr) << c.what << ": " << l;
    for (const auto& l : c.absent) EXPECT_EQ(find(m.entries, l), nullptr) << c.what << ": " << l;
    for (const auto& l : c.disabled) {
      ASSERT_NE(find(m.entries, l), nullptr) << c.what;
      EXPECT_FALSE(find(m.entries, l)->enabled) << c.what << ": " << l;
    }
  }
}

TEST(ThreadMenu, CommandsCarryTheirData) {
  ThreadMenuFacts t = thread();
  t.branch.reset();
  t.folder.reset();
  const auto ps = presets();
  const Menu m = thread_context_menu(t, false, std::nullopt, ps);
  const MenuEntry* snooze = find(m.entries, "Snooze");
  ASSERT_NE(snooze, nullptr);
  EXPECT_EQ(snooze->children[3].action.command, MenuCommand::SnoozeUntil);
  EXPECT_EQ(snooze->children[3].action.time_ms, clock::to_millis(ps[3].target));  // fixed when built
  EXPECT_EQ(snooze->children[3].action.threads, std::vector<std::uint64_t>{7});
  EXPECT_FALSE(find(m.entries, "Rename thread")->action.flag);  // renamed in the header
  const MenuEntry* copy = find(m.entries, "Copy");
  EXPECT_EQ(outline(copy->children), "Path [folder]\nThread ID [hash]\n");
  EXPECT_EQ(copy->children[0].action.text, std::nullopt);  // answers "Path unavailable"
  EXPECT_EQ(copy->children[1].action.text, "t-7");
  const Menu side = thread_context_menu(thread(), true, std::nullopt, ps);
  EXPECT_EQ(find(side.entries, "Filter by app")->action.project, 2u);
  EXPECT_EQ(find(find(side.entries, "Auto-settle behavior")->children, "Disabled")->action.flag, false);
}

TEST(RowMenu, Choice) {
  EXPECT_EQ(choose_row_menu(true, 3, false), RowMenu::Selection);
  EXPECT_EQ(choose_row_menu(false, 3, false), RowMenu::Thread);
  EXPECT_EQ(choose_row_menu(true, 0, false), RowMenu::Thread);
  EXPECT_EQ(choose_row_menu(true, 3, true), RowMenu::GroupedSelection);
  EXPECT_EQ(choose_row_menu(false, 3, true), RowMenu::GroupedThread);
}

TEST(SelectionMenu, CountsAndStates) {
  struct Case {
    const char* what;
    std::function<void(std::vector<ThreadMenuFacts>&)> set;
    std::string want;
  };
  const Case cases[] = {
      {"one of three pinned", [](auto& v) { v[1].pinned = true; },
       "Unpin (1)\nSettle (3)\nSnooze (3)\n  In 1 hour (09:00)\n  In 3 hours (11:00)\n  This evening (18:00)\n"
       "  Tomorrow (09:00)\n  Next week (Mon 09:00)\n  ---\n  Custom\u2026\nRegenerate titles (3)\nMark unread (3)\n"
       "Delete (3) (danger)\n"},
      {"all settled, one waiting for permission, none titled",
       [](auto& v) {
         for (auto& t : v) t.settled = true, t.has_first_message = false;
         v[2].needs_attention = true;
       },
       "Settle (3) (disabled)\nRegenerate titles (0) (disabled)\nMark unread (3)\nDelete (3) (danger)\n"},
      {"one regenerating: all counted, disabled",
       [](auto& v) {
         v[0].regenerating = true;
         v[1].has_first_message = false;
         v[2].worktree_setup = true;
       },
       "Settle (3)\nRegenerating\u2026 (3) (disabled)\nMark unread (3)\nDelete (3) (danger)\n"},
  };
  for (const Case& c : cases) {
    std::vector<ThreadMenuFacts> v = {thread(1), thread(2), thread(3)};
    c.set(v);
    const Menu m = selection_context_menu(v, presets());
    EXPECT_EQ(m.min_width, 160);
    EXPECT_EQ(outline(m.entries), c.want) << c.what;
  }
  std::vector<ThreadMenuFacts> v = {thread(1), thread(2), thread(3)};
  v[0].settled = true;
  v[2].pinned = true;
  const Menu m = selection_context_menu(v, presets());
  EXPECT_EQ(find(m.entries, "Settle (3)")->action.threads, (std::vector<std::uint64_t>{2, 3}));
  EXPECT_EQ(find(m.entries, "Unpin (1)")->action.command, MenuCommand::UnpinThreads);  // never asks
  EXPECT_EQ(find(m.entries, "Unpin (1)")->action.threads, std::vector<std::uint64_t>{3});
}

TEST(GroupedMenus, SelectionAndSingleThread) {
  std::vector<ThreadMenuFacts> v = {thread(1), thread(2)};
  EXPECT_EQ(outline(grouped_selection_context_menu(v).entries), "Mark unread (2)\nArchive (2)\nDelete (2) (danger)\n");
  v[1].working = true;
  EXPECT_EQ(outline(grouped_selection_context_menu(v).entries),
            "Mark unread (2)\nArchive (2) (disabled)\nDelete (2) (danger)\n");
  EXPECT_EQ(grouped_selection_context_menu(v).entries[1].action.command, MenuCommand::ArchiveBySettling);

  const Menu single = grouped_thread_context_menu(thread());
  EXPECT_EQ(single.min_width, 200);
  EXPECT_EQ(outline(single.entries),
            "New thread on fix-login\nRename thread\nMark unread\nCopy Path\nCopy Thread ID\nProject settings\n"
            "Delete [trash] (danger)\n");
  EXPECT_TRUE(find(single.entries, "Rename thread")->action.flag);
  // Copy Path reads the folder when chosen and, without one, does nothing.
  EXPECT_EQ(find(single.entries, "Copy Path")->action.command, MenuCommand::CopyThreadPath);
  ThreadMenuFacts bare = thread();
  bare.branch.reset();
  bare.project.reset();
  EXPECT_EQ(outline(grouped_thread_context_menu(bare).entries),
            "Rename thread\nMark unread\nCopy Path\nCopy Thread ID\nDelete [trash] (danger)\n");
}

TEST(DraftMenu, ByProjectKind) {
  struct Case {
    const char* what;
    DraftMenuFacts draft;
    std::optional<std::string> scratch;
    std::string want;
  };
  const ThreadMenuFacts::Project git{0, "/work/app", std::nullopt, "app"};
  const ThreadMenuFacts::Project scratch{1, "/data/scratch", std::nullopt, "scratch"};
  const Case cases[] = {
      {"git project",
       {5, "/work/app", "main", git},
       "/data/scratch",
       "Copy [copy]\n  Path [folder]\n  Branch [git-branch]\nProject settings [settings]\n---\n"
       "Discard draft [trash] (danger)\n"},
      {"folder without git",
       {5, "/work/app", std::nullopt, git},
       "/data/scratch",
       "Copy [copy]\n  Path [folder]\nProject settings [settings]\n---\nDiscard draft [trash] (danger)\n"},
      {"scratch folder",
       {5, "/data/scratch", std::nullopt, scratch},
       "/data/scratch/",
       "Copy [copy]\n  Path [folder]\n---\nDiscard draft [trash] (danger)\n"},
      {"scratch unknown: every project is real",
       {5, "/data/scratch", std::nullopt, scratch},
       std::nullopt,
       "Copy [copy]\n  Path [folder]\nProject settings [settings]\n---\nDiscard draft [trash] (danger)\n"},
      {"neither folder nor branch: Copy stays, disabled",
       {5, std::nullopt, std::nullopt, std::nullopt},
       "/data/scratch",
       "Copy [copy] (disabled)\n---\nDiscard draft [trash] (danger)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(outline(draft_context_menu(c.draft, c.scratch).entries), c.want) << c.what;
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

TEST(ProjectFilterToggle, SetsClearsAndIgnoresStaleIndices) {
  const std::vector<ProjectFilter> projects = {{"/a", std::nullopt}, {"/a", "host-b"}};
  const auto set = toggled_project_filter(std::nullopt, projects, 1);
  ASSERT_TRUE(set && *set);
  EXPECT_EQ((*set)->host, "host-b");
  // Filtering by the project that is the filter already clears it; the same path on this
  // machine is another project.
  const auto cleared = toggled_project_filter(ProjectFilter{"/a/", "host-b"}, projects, 1);
  ASSERT_TRUE(cleared);
  EXPECT_FALSE(*cleared);
  const auto other = toggled_project_filter(ProjectFilter{"/a", "host-b"}, projects, 0);
  ASSERT_TRUE(other && *other);
  EXPECT_EQ((*other)->host, std::nullopt);
  EXPECT_EQ(toggled_project_filter(std::nullopt, projects, 2), std::nullopt);
}

}  // namespace
}  // namespace qc
