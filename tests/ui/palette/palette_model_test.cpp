// The palette model over a real workspace: the query's matching and ranking, the rows of each
// page, the page stack and the selection, and the commands acting on the workspace and on the
// window's settings feature.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/palette/palette_commands.h"
#include "ui/palette/palette_fixture.h"
#include "ui/palette/palette_overlay.h"
#include "ui/palette/palette_rows.h"
#include "ui/settings/settings_feature.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_view.h"
#include "ui/workspace/frame_model.h"

namespace qc::palette {
namespace {

using Kind = PalettePage::Kind;
using test::find;
using test::groups;
using test::index_of;
using test::labels;
using test::PaletteFixture;

TEST(PaletteQuery, NormalisesCommandModeAndTerms) {
  struct Case {
    const char* text;
    bool root;
    bool command;
    std::vector<std::string> terms;
  } cases[] = {
      {"  >Theme", true, true, {"theme"}},
      {"Change  Theme", true, false, {"change", "theme"}},
      {">> dark ", true, true, {"dark"}},
      {">dark", false, false, {"dark"}},  // only the root page has a command mode
      {"   ", true, false, {}},
      {"ÉCRAN", true, false, {"écran"}},
  };
  for (const auto& c : cases) {
    const PaletteQuery q = normalise_query(c.text, c.root);
    EXPECT_EQ(q.command_mode, c.command) << c.text;
    EXPECT_EQ(q.terms, c.terms) << c.text;
  }
}

TEST(PaletteQuery, RanksByGroupThenScoreAndKeepsThreadsInTheirOrder) {
  auto row = [](std::string group, std::string label, std::initializer_list<std::string> words = {}) {
    PaletteItem r(std::move(group), std::move(label), {});
    r.with_keywords(words);
    return r;
  };
  std::vector<PaletteItem> rows = {
      row("Actions", "Change theme", {"color scheme", "colors"}),
      row("Actions", "Open settings", {"preferences"}),
      row("Settings", "Theme"),
      row("Settings", "Themed icons"),
      row("Threads", "Retheme the docs"),
      row("Threads", "Theme picker"),
  };
  // "theme": the Actions row (contains, score 20) stays above the Settings rows (0 and 10),
  // which sort by score; threads keep their built order whatever their match.
  EXPECT_EQ(test::labels(rank_rows(rows, normalise_query("theme", true))),
            (std::vector<std::string>{"Change theme", "Theme", "Themed icons", "Retheme the docs", "Theme picker"}));
  // Command mode keeps actions only; every term must match.
  EXPECT_EQ(test::labels(rank_rows(rows, normalise_query("> theme", true))),
            (std::vector<std::string>{"Change theme"}));
  EXPECT_EQ(test::labels(rank_rows(rows, normalise_query("colors theme", true))),
            (std::vector<std::string>{"Change theme"}));
  EXPECT_TRUE(rank_rows(rows, normalise_query("theme nowhere", true)).empty());
}

// The palette as the window hosts it, without a window: a frame over the workspace with the
// settings feature, whose commands are the root page's feature rows.
class PaletteModel : public PaletteFixture {
 protected:
  // The settings window's pages as the program registers them.
  modules::ModuleHost pages;
  std::unique_ptr<ui::FrameModel> frame;
  ui::SettingsFeature* settings_feature = nullptr;

  void start_workspace() {
    PaletteFixture::start_workspace();
    host_features(keys.map);
  }
  // A frame whose features' rows name their keys from `map`.
  void host_features(toolkit::KeyMap& map) {
    frame.reset();
    ui::WindowServices window;
    window.workspace = ws.get();
    window.key_map = &map;
    frame = std::make_unique<ui::FrameModel>(std::move(window));
    if (pages.all<ui::SettingsPageEntry>().empty()) qc::test::add_settings_page_modules(pages);
    auto feature = std::make_unique<ui::SettingsFeature>(nullptr, &pages);
    settings_feature = feature.get();
    frame->add_feature(std::move(feature));
    feature_rows = [this] { return palette::feature_rows(*frame); };
  }
  ui::SettingsView& settings_window() { return settings_feature->view(); }
};

TEST_F(PaletteModel, RootPageListsActionsThenRecentThreadsNewestFirst) {
  start_workspace();
  auto p = open();
  const auto rows = p->items();
  EXPECT_EQ(groups(rows), (std::vector<std::string>{"Actions", "Recent Threads"}));
  const PaletteItem* here = find(rows, "New thread in ");
  ASSERT_TRUE(here);
  EXPECT_EQ(here->label_suffix, "app");  // the open thread's project
  ASSERT_TRUE(find(rows, "Copy thread ID"));
  EXPECT_EQ(find(rows, "Copy thread ID")->detail, "t1");
  std::vector<std::string> threads;
  for (const auto& r : rows)
    if (r.group == "Recent Threads") threads.push_back(r.label);
  EXPECT_EQ(threads, (std::vector<std::string>{"Fix login", "Tune cache", "Write docs"}));
  EXPECT_EQ(find(rows, "Fix login")->detail, "app \u00b7 Current thread");
  EXPECT_EQ(find(rows, "Fix login")->hint, "1m ago");
  EXPECT_EQ(p->placeholder_text().toStdString(), "Search commands, projects, and threads...");
}

// The action rows name their action's key as the key map binds it.
TEST_F(PaletteModel, ActionRowsShowTheirBindingsShortcut) {
  start_workspace();
  const std::pair<const char*, const char*> rows[] = {
      {"New thread in ", "Ctrl+N"},
      {"New thread without a project", "Ctrl+Alt+N"},
      {"Copy thread ID", "Ctrl+Shift+C"},
      {"Change theme", "Ctrl+Alt+A"},
      {"Change appearance", "Ctrl+Alt+Shift+A"},
      {"Open usage", "Ctrl+U"},
      {"Open settings", "Ctrl+,"},
  };
  const auto items = open()->items();
  for (const auto& [label, shortcut] : rows) {
    ASSERT_TRUE(find(items, label)) << label;
    EXPECT_EQ(find(items, label)->shortcut, shortcut) << label;
  }
  EXPECT_FALSE(find(items, "Add project")->shortcut);  // OpenProject has no binding

  // Bound elsewhere, a row follows; unbound, it shows none (the palette's rows and the features').
  toolkit::KeyMap other;
  ASSERT_FALSE(other.add_bindings({toolkit::bind<actions::OpenSettings>("ctrl-alt-p")}));
  host_features(other);
  PaletteServices s = services();
  s.key_map = &other;
  const auto rebound = CommandPalette(ws.get(), PalettePage::root(), s).items();
  EXPECT_EQ(find(rebound, "Open settings")->shortcut, "Ctrl+Alt+P");
  EXPECT_FALSE(find(rebound, "Open usage")->shortcut);
  EXPECT_FALSE(find(rebound, "Change theme")->shortcut);
  host_features(keys.map);  // not left naming keys from a map that goes now
}

TEST_F(PaletteModel, SearchFindsThreadsProjectsAndSettings) {
  start_workspace();
  auto p = open();
  p->set_query("cache");
  auto rows = p->items();
  ASSERT_EQ(labels(rows), (std::vector<std::string>{"Tune cache"}));
  EXPECT_EQ(rows[0].group, "Threads");
  EXPECT_EQ(rows[0].detail, "tools");

  p->set_query("tools");
  rows = p->items();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].group, "Projects");
  EXPECT_EQ(rows[0].label, "tools");

  p->set_query("notifications");
  EXPECT_EQ(labels(p->items()), (std::vector<std::string>{"Thread notifications", "In-app notifications"}));
  p->set_query("zzzz");
  EXPECT_TRUE(p->items().empty());
  EXPECT_EQ(p->empty_text().toStdString(), "No matching commands, projects, or threads.");
  p->set_query(">zzzz");
  EXPECT_EQ(p->empty_text().toStdString(), "No matching actions.");

  // Activating a thread hit opens that thread, after the palette asked to be dismissed.
  p->set_query("cache");
  QSignalSpy dismissed(p.get(), &CommandPalette::dismissed);
  p->confirm();
  EXPECT_EQ(dismissed.count(), 1);
  ASSERT_TRUE(ws->active());
  EXPECT_EQ(ws->active()->id, "t3");
}

TEST_F(PaletteModel, PagesSelectionAndBack) {
  start_workspace();
  auto p = open(PalettePage::of(Kind::Theme));
  EXPECT_EQ(p->depth(), 2);
  EXPECT_EQ(p->placeholder_text().toStdString(), "Search...");
  const auto themes = p->items();
  ASSERT_GT(themes.size(), 2u);
  EXPECT_EQ(themes[0].label, "Graphite");
  EXPECT_EQ(themes[0].badge, "Current");
  EXPECT_FALSE(themes[1].badge);  // Bone is the light theme, not in use in dark mode

  // The selection wraps at both ends.
  p->select_relative(-1);
  EXPECT_EQ(p->selected(), themes.size() - 1);
  p->select_relative(1);
  EXPECT_EQ(p->selected(), 0u);

  // Backspace deletes while there is text, and pops the page once the query is empty.
  p->set_query("x");
  EXPECT_FALSE(p->backOrErase());
  EXPECT_EQ(p->depth(), 2);
  p->set_query("");
  EXPECT_TRUE(p->backOrErase());
  EXPECT_EQ(p->depth(), 1);
  EXPECT_EQ(p->placeholder_text().toStdString(), "Search commands, projects, and threads...");
  EXPECT_FALSE(p->backOrErase());  // the root page stays
  p->set_query("qq");
  EXPECT_EQ(p->selected(), 0u);

  // A row that opens a page keeps the palette open and starts the page empty.
  p->set_query("appearance");
  QSignalSpy dismissed(p.get(), &CommandPalette::dismissed);
  p->confirm();
  EXPECT_EQ(dismissed.count(), 0);
  EXPECT_EQ(p->current_page().kind, Kind::Appearance);
  EXPECT_TRUE(p->query().empty());
  EXPECT_EQ(labels(p->items()), (std::vector<std::string>{"System", "Light", "Dark"}));
  EXPECT_EQ(find(p->items(), "Dark")->badge, "Current");
  p->set_query("nothing");
  EXPECT_EQ(p->empty_text().toStdString(), "No matches.");
}

// An open theme page marks the theme in use again when the theme settings change, and only then.
TEST_F(PaletteModel, TheThemePageFollowsTheThemeSettings) {
  start_workspace();
  auto p = open(PalettePage::of(Kind::Theme));
  const auto current = [&] {
    for (const auto& row : p->rows().rows())
      if (row.badge == std::optional<std::string>("Current")) return row.label;
    return std::string();
  };
  ASSERT_EQ(current(), "Graphite");
  QSignalSpy refreshed(p.get(), &CommandPalette::changed);
  settings.dark_theme = "dracula";
  ws->settings_changed({"show_costs"});
  EXPECT_EQ(refreshed.count(), 0) << "not a key of the palette";
  ws->settings_changed({"dark_theme"});
  EXPECT_EQ(refreshed.count(), 1);
  EXPECT_EQ(current(), "Dracula");
}

TEST_F(PaletteModel, NewThreadPageOrdersTheTargetProjectFirst) {
  start_workspace();
  ws->focus_thread(1, ws->find_thread("t3"));  // the tools thread is open
  auto p = open(PalettePage::of(Kind::NewThread));
  const auto rows = p->items();
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"tools", "No project", "app"}));
  EXPECT_EQ(rows[0].shortcut, "Ctrl+1");
  EXPECT_EQ(rows[1].shortcut, "Ctrl+Alt+N");
  EXPECT_EQ(rows[2].shortcut, "Ctrl+2");

  // Ctrl+2 starts a thread in app; Ctrl with Shift does nothing here.
  const std::size_t before = ws->projects()[0].threads.size();
  EXPECT_FALSE(p->shortcutKey("2", Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_TRUE(p->shortcutKey("2", Qt::ControlModifier));
  EXPECT_EQ(ws->projects()[0].threads.size(), before + 1);
  EXPECT_EQ(ws->project_of(ws->active()), 0u);
}

TEST_F(PaletteModel, CommandsRunTheWorkspaceActions) {
  start_workspace();
  struct Case {
    const char* query;
    const char* label;
    const char* page;  // the settings window's page after it
  };
  // Settings rows open the settings window on their section; only the window decides which
  // sections are pages, and one that is not keeps the page it was on.
  const Case settings_rows[] = {{"thread notifications", "Thread notifications", "General"},
                                {"archived threads", "Archived threads", "Archive"},
                                {"open usage", "Open usage", "Usage"},
                                {"open settings", "Open settings", "Usage"},
                                {"project settings", "Project settings", "General"}};
  for (const auto& c : settings_rows) {
    settings_window().close();
    auto p = open();
    p->set_query(c.query);
    ASSERT_EQ(p->items().at(0).label, c.label);
    p->confirm();
    EXPECT_TRUE(settings_window().is_open()) << c.query;
    EXPECT_EQ(settings_window().page_title().toStdString(), c.page) << c.query;
  }

  // Copying the open thread's reference: its id, then its pull request's link once it has one.
  auto p = open();
  p->set_query("copy thread");
  p->confirm();
  ws->active()->pull_request = PullRequest{7, "https://example.com/pr/7", "OPEN"};
  p = open();
  p->set_query("copy pr");
  p->confirm();
  EXPECT_EQ(copied, (std::vector<std::pair<std::string, std::string>>{{"t1", "Thread ID copied"},
                                                                      {"https://example.com/pr/7", "PR link copied"}}));

  // A new thread without a project goes to the scratch project "No project".
  p = open();
  p->set_query("without a project");
  p->confirm();
  ASSERT_TRUE(ws->active());
  const auto scratch = ws->project_of(ws->active());
  ASSERT_TRUE(scratch);
  EXPECT_EQ(ws->projects()[*scratch].name, "No project");
  EXPECT_EQ(ws->projects().size(), 3u);

  // Restarting an agent that is not running says so.
  ws->focus_thread(0, ws->find_thread("t1"));
  p = open();
  p->set_query("restart");
  p->confirm();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().title, "Unable to run command");
}

TEST_F(PaletteModel, ThemesAndAppearanceChangeTheSettings) {
  start_workspace();
  auto pick = [&](Kind kind, const std::string& label) {
    auto p = open(PalettePage::of(kind));
    const auto rows = p->items();
    const auto at = index_of(rows, label);
    ASSERT_GE(at, 0) << label;
    p->clickRow(int(at));
  };
  // A light theme in dark mode: stored as the light theme and the mode follows.
  pick(Kind::Theme, "Bone");
  EXPECT_EQ(settings.light_theme, "bone");
  EXPECT_EQ(settings.theme_mode, ThemeMode::Light);
  // In system mode a dark theme only becomes the dark theme.
  pick(Kind::Appearance, "System");
  EXPECT_EQ(settings.theme_mode, ThemeMode::System);
  pick(Kind::Theme, "Graphite");
  EXPECT_EQ(settings.dark_theme, "graphite");
  EXPECT_EQ(settings.theme_mode, ThemeMode::System);

  // Cycling the appearance goes system, light, dark, system and says where it landed.
  cycle_appearance(*ws, services());
  EXPECT_EQ(settings.theme_mode, ThemeMode::Light);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().message, "Appearance: Light");
  cycle_appearance(*ws, services());
  cycle_appearance(*ws, services());
  EXPECT_EQ(settings.theme_mode, ThemeMode::System);
  EXPECT_EQ(toasts.back().message, "Appearance: System");
}

TEST_F(PaletteModel, NewProjectPages) {
  start_workspace();
  gh_installed = false;
  auto p = open(PalettePage::of(Kind::Sources));
  const auto sources = p->items();
  const PaletteItem* github = find(sources, "GitHub repository");
  ASSERT_TRUE(github);
  EXPECT_EQ(github->badge, "Setup Required");
  QSignalSpy dismissed(p.get(), &CommandPalette::dismissed);
  p->clickRow(int(index_of(sources, "GitHub repository")));
  EXPECT_EQ(dismissed.count(), 0);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().message, "Install the GitHub CLI (gh) and run gh auth login.");
  EXPECT_EQ(find(sources, "GitLab repository")->action.kind, PaletteAction::Kind::OpenPage);

  // The one row of the new-repository and clone pages follows the typed text.
  struct Case {
    PalettePage page;
    const char* query;
    const char* label;
    bool runs;
  } cases[] = {
      {PalettePage::of(Kind::NewRepository), "", "Type a name for the project.", false},
      {PalettePage::of(Kind::NewRepository), "a/b", "A project name can't contain slashes.", false},
      {PalettePage::of(Kind::NewRepository), " demo ", "Create demo", true},
      {PalettePage::of(Kind::Clone), "", "Paste a Git URL", false},
      {PalettePage::of(Kind::Clone), "team/tool.git", "Clone tool", true},
      {PalettePage::of(Kind::Clone, std::nullopt, ForgeKind::Bitbucket), "", "Type workspace/repo", false},
      {PalettePage::of(Kind::Clone, std::nullopt, ForgeKind::AzureDevOps), "", "Type organization/project/repo", false},
      {PalettePage::of(Kind::Clone, std::nullopt, ForgeKind::GitLab), "", "Type owner/repo", false},
  };
  for (const auto& c : cases) {
    auto page = open(c.page);
    page->set_query(c.query);
    const auto rows = page->items();
    ASSERT_EQ(rows.size(), 1u) << c.query;
    EXPECT_EQ(rows[0].label, c.label);
    EXPECT_EQ(rows[0].action.kind == PaletteAction::Kind::Run, c.runs) << c.query;
  }
  auto repo = open(PalettePage::of(Kind::NewRepository));
  repo->set_query("demo");
  EXPECT_EQ(repo->items().at(0).detail, "~/demo \u00b7 a new Git repository");
}

// The list model the view draws always holds the rows the palette would build now, however the
// query moves between them.
TEST_F(PaletteModel, RowsModelFollowsEveryRebuild) {
  start_workspace();
  auto p = open();
  const char* steps[] = {"", "t", "th", "the", "them", "theme", "them", "", "cache", "c", "", ">", "> dark"};
  for (const char* q : steps) {
    p->set_query(q);
    const auto want = p->items();
    const auto& model = p->rows();
    ASSERT_EQ(model.rowCount(), int(want.size())) << q;
    for (int i = 0; i < model.rowCount(); ++i) {
      const QModelIndex at = model.index(i);
      EXPECT_EQ(model.data(at, PaletteRowsModel::LabelRole).toString().toStdString(), want[std::size_t(i)].label) << q;
      const bool opens = i == 0 || want[std::size_t(i - 1)].group != want[std::size_t(i)].group;
      EXPECT_EQ(model.data(at, PaletteRowsModel::HeaderRole).toString().isEmpty(), !opens) << q << " row " << i;
      if (opens) {  // the group's title in capitals
        EXPECT_EQ(model.data(at, PaletteRowsModel::HeaderRole).toString(),
                  QString::fromStdString(want[std::size_t(i)].group).toUpper())
            << q;
      }
    }
  }
}

// A row's badge is amber, deeper on a light palette.
TEST_F(PaletteModel, BadgeTextFollowsTheDarkness) {
  start_workspace();
  auto p = open();
  p->set_palette_dark(true);
  EXPECT_EQ(p->badge_text_color(), QColor(0xe7, 0xc9, 0x8a));
  p->set_palette_dark(false);
  EXPECT_EQ(p->badge_text_color(), QColor(0x9a, 0x6a, 0x12));
}

}  // namespace
}  // namespace qc::palette
