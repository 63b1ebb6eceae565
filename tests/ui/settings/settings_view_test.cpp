// The settings window's view model without a window: navigation and badges, a page a module of
// the test's registers, breadcrumb and the restore button, the search field and its results,
// Escape once then twice, the search jump and its fallback to the parent row, folds, and the
// Appearance page with its one-row changes.
#include <QSignalSpy>
#include <fstream>

#include "catalog/catalog_entry.h"
#include "ui/settings/archive/archive_page.h"
#include "ui/settings/providers/providers_settings_page.h"
#include "ui/settings/settings_fixture.h"
#include "ui/settings/widgets/row_part_objects.h"

namespace qc::ui::testing {
namespace {

TEST(SettingsNavigation, RowsBadgesAndTheSelectedRow) {
  modules::ModuleHost pool;
  test::add_settings_page_modules(pool);
  const SettingsPageRegistry pages(pool);
  struct Case {
    const char* page;
    int updates;
    std::size_t archived;
    const char* selected;
    const char* providers_badge;
    const char* archive_badge;
  } cases[] = {
      {"general", 0, 0, "general", "", ""},
      {"providers", 1, 0, "providers", "1 update", ""},
      {"appearance", 3, 2, "appearance", "3 updates", "2"},
      {"diagnostics", 0, 1, "general", "", "1"},
      {"licenses", 0, 0, "general", "", ""},
  };
  for (const Case& c : cases) {
    // The badges the Providers and Archive pages give for these counts.
    const auto rows = settings_navigation(pages, c.page, [&c](const SettingsPageEntry& page) {
      return page.id == "providers" ? providers::update_badge(c.updates)
             : page.id == "archive" ? archive_badge(c.archived)
                                    : QString();
    });
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9].title, "Usage");
    for (const NavRowData& row : rows) {
      EXPECT_EQ(row.selected, row.page == c.selected) << c.page << " " << row.title.toStdString();
      const char* badge = row.page == "providers" ? c.providers_badge : row.page == "archive" ? c.archive_badge : "";
      EXPECT_EQ(row.badge.toStdString(), badge) << c.page << " " << row.title.toStdString();
    }
  }
}

TEST(SettingsNavigation, AnUpdateIsANewerReleaseThanTheInstalledOne) {
  struct Case {
    std::optional<std::string> installed;
    std::optional<std::string> latest;
    bool update;
  } cases[] = {
      {"1.2.3", "1.2.4", true}, {"1.2.10", "1.2.9", false}, {"2.0.0", "2.0.0", false},
      {std::nullopt, "1.0.0", false}, {"1.0.0", std::nullopt, false}, {"1.9", "1.10", true},
  };
  for (const Case& c : cases) {
    catalog::CatalogEntry entry;
    entry.version = c.installed;
    entry.latest_version = c.latest;
    EXPECT_EQ(providers::settings_update_count({entry}), c.update ? 1 : 0) << c.installed.value_or("-") << " " << c.latest.value_or("-");
  }
}

// A page of a module the program does not list: registered in the pool, it takes its place in
// the navigation, its search row opens it on that row, and its object answers the row's switch.
class TestModulePage : public SettingsPage {
 public:
  int toggles = 0;
  std::vector<SettingsSectionData> sections(PageHost&) override {
    SettingsSectionData section;
    section.title = QStringLiteral("Widgets");
    SettingRowData row;
    row.id = QStringLiteral("frobnicate-widgets");
    row.label = QStringLiteral("Frobnicate widgets");
    row.parts.push_back(switch_part(QStringLiteral("frobnicate"), toggles % 2 == 1));
    section.rows.push_back(std::move(row));
    return {std::move(section)};
  }
  bool handle(const PageEvent& event, PageHost&) override {
    if (event.kind != PageEvent::Kind::Toggle || event.row != QStringLiteral("frobnicate-widgets")) return false;
    ++toggles;
    return true;
  }
};

class ModulePageTest : public SettingsFixture {
 protected:
  void customize(SettingsViewServices&) override {
    SettingsPageEntry page;
    page.id = "widgets";
    page.title = "Widgets";
    page.icon = "icons/blocks.svg";
    page.place = 45;  // between Providers and Integrations
    page.search = {{.id = "frobnicate-widgets", .title = "Frobnicate widgets", .keywords = "zebra"}};
    page.make = [](const modules::ModuleHost&) -> std::unique_ptr<SettingsPage> {
      return std::make_unique<TestModulePage>();
    };
    pool.emplace<SettingsPageEntry>(std::move(page));
  }
};

TEST_F(ModulePageTest, ItsPlaceItsSearchRowAndItsObject) {
  std::vector<QString> titles;
  for (const NavRowData& row : view->navigation_rows().rows()) titles.push_back(row.title);
  ASSERT_EQ(titles.size(), 11u);
  EXPECT_EQ(titles[3], "Providers");
  EXPECT_EQ(titles[4], "Widgets");
  EXPECT_EQ(titles[5], "Integrations");

  view->setSearchText(QStringLiteral("zebra"));
  ASSERT_EQ(view->result_rows().rows().size(), 1u);
  EXPECT_EQ(view->result_rows().rows()[0].title, "Frobnicate widgets");
  EXPECT_EQ(view->result_rows().rows()[0].page_title, "Widgets");
  EXPECT_EQ(view->result_rows().rows()[0].icon, "icons/blocks.svg");
  view->openHighlightedResult();
  EXPECT_EQ(view->page(), "widgets");
  EXPECT_EQ(view->target_id(), "frobnicate-widgets");
  EXPECT_TRUE(view->placeholder().isEmpty());
  ASSERT_TRUE(find(QStringLiteral("frobnicate-widgets")));

  view->toggleSwitch(QStringLiteral("frobnicate-widgets"), QStringLiteral("frobnicate"));
  EXPECT_EQ(static_cast<TestModulePage*>(view->page_object("widgets"))->toggles, 1);
  EXPECT_TRUE(part(QStringLiteral("frobnicate"))->checked) << "rendered again after its click";
}

using SettingsViewTest = SettingsFixture;

TEST_F(SettingsViewTest, BreadcrumbRestoreButtonAndContentWidthFollowThePage) {
  struct Case {
    const char* title;
    bool clickable;
    bool restore;
    qreal width;
  } cases[] = {{"General", false, true, 896},       {"Appearance", true, false, 896}, {"Providers", true, false, 1024},
               {"Diagnostics", true, false, 1152}, {"Usage", true, false, 1024},     {"Storage", true, false, 896}};
  for (const Case& c : cases) {
    view->showPageByTitle(QString::fromLatin1(c.title));
    EXPECT_EQ(view->page_title(), c.title);
    EXPECT_EQ(view->breadcrumb_clickable(), c.clickable) << c.title;
    EXPECT_EQ(view->restore_shown(), c.restore) << c.title;
    EXPECT_EQ(view->content_width(), c.width) << c.title;
  }
  view->showPageByTitle(QStringLiteral("usage"));  // titles match exactly
  EXPECT_EQ(view->page_title(), "Storage");
}

TEST_F(SettingsViewTest, RestoreIsOfferedOnlyWhileACoveredSettingDiffers) {
  EXPECT_FALSE(view->restore_enabled());
  view->confirmRestoreDefaults();
  EXPECT_FALSE(view->restore_dialog_open()) << "nothing to restore, no dialog";

  view->showPage("appearance");
  view->chooseOption(QStringLiteral("chat-width"), 1);
  EXPECT_TRUE(view->restore_enabled());
  view->confirmRestoreDefaults();
  EXPECT_TRUE(view->restore_dialog_open());
  EXPECT_EQ(view->restore_dialog_text(), "This will reset: Chat width.");
  view->cancelRestore();
  EXPECT_FALSE(view->restore_dialog_open());
  EXPECT_EQ(saved().chat_width, ChatWidth::Wide) << "cancel changes nothing";

  view->confirmRestoreDefaults();
  view->restoreDefaults();
  EXPECT_FALSE(view->restore_dialog_open());
  EXPECT_EQ(saved().chat_width, ChatWidth::Comfortable);
  EXPECT_FALSE(view->restore_enabled());
}

TEST_F(SettingsViewTest, TheSearchFieldShowsResultsOnlyForTextBeyondSpaces) {
  struct Case {
    const char* text;
    bool searching;  // the clear button instead of the keycap, results instead of the pages
    bool no_results;
  } cases[] = {{"", false, false}, {"   ", false, false}, {"--", true, true}, {"chat", true, false}, {"zzzz", true, true}};
  for (const Case& c : cases) {
    view->setSearchText(QString::fromLatin1(c.text));
    EXPECT_EQ(view->searching(), c.searching) << c.text;
    EXPECT_EQ(view->no_results(), c.no_results) << c.text;
    EXPECT_EQ(view->result_rows().rows().size(), view->current_results().size()) << c.text;
  }
  view->setSearchText(QStringLiteral("chat"));
  ASSERT_FALSE(view->result_rows().rows().empty());
  EXPECT_EQ(view->result_rows().rows()[0].title, "Chat width");
  EXPECT_EQ(view->result_rows().rows()[0].page_title, "Appearance");
  EXPECT_EQ(view->result_rows().rows()[0].icon, "icons/palette.svg");
}

TEST_F(SettingsViewTest, UpAndDownWrapAndATextChangeStartsAtTheTop) {
  EXPECT_FALSE(view->moveSearchSelection(1)) << "the keys pass on while the search is empty";
  view->setSearchText(QStringLiteral("diff"));
  const int n = int(view->current_results().size());
  ASSERT_GT(n, 2);
  EXPECT_TRUE(view->moveSearchSelection(-1));
  EXPECT_EQ(view->search_selection(), n - 1);
  EXPECT_TRUE(view->result_rows().rows()[std::size_t(n - 1)].selected);
  EXPECT_TRUE(view->moveSearchSelection(1));
  EXPECT_EQ(view->search_selection(), 0);
  view->moveSearchSelection(1);
  view->setSearchText(QStringLiteral("diff "));
  EXPECT_EQ(view->search_selection(), 0);
  view->setSearchText(QStringLiteral("--"));
  EXPECT_TRUE(view->moveSearchSelection(1)) << "no results: kept, the index stays";
  EXPECT_EQ(view->search_selection(), 0);
}

TEST_F(SettingsViewTest, EscapeEmptiesTheSearchFirstAndClosesSecond) {
  view->open();
  view->showPage("storage");
  view->setSearchText(QStringLiteral("diff"));
  view->closeAction();
  EXPECT_TRUE(view->is_open());
  EXPECT_TRUE(view->search_text().isEmpty());
  view->closeAction();
  EXPECT_FALSE(view->is_open());

  // Closing keeps the page and a typed search.
  view->setSearchText(QStringLiteral("diff"));
  view->toggle();
  EXPECT_TRUE(view->is_open());
  EXPECT_EQ(view->search_text(), "diff");
  EXPECT_EQ(view->page(), "storage");
  view->toggle();
  EXPECT_FALSE(view->is_open());
}

TEST_F(SettingsViewTest, AJumpScrollsToItsRowAndPulsesItOnce) {
  view->setViewportHeight(600);
  QSignalSpy scrolled(view.get(), &SettingsView::scrollRequested);
  view->setSearchText(QStringLiteral("chat"));
  view->openHighlightedResult();
  EXPECT_TRUE(view->search_text().isEmpty());
  EXPECT_EQ(view->page(), "appearance");
  EXPECT_EQ(view->target_id(), "chat-width");
  EXPECT_EQ(view->target_generation(), 1);
  scrolled.clear();
  // The row is laid out by the next frame.
  view->reportTargetBounds(QStringLiteral("chat-width"), 0, 1000, 896, 60);
  EXPECT_EQ(frame(), 1);
  ASSERT_EQ(scrolled.count(), 1);
  EXPECT_DOUBLE_EQ(scrolled.at(0).at(0).toDouble(), 1000 + 30 - 300);
  EXPECT_EQ(frame(), 0) << "done once scrolled";

  // A newer jump keeps its own highlight when the older one's timer ends.
  view->setSearchText(QStringLiteral("thread cards"));
  view->openHighlightedResult();
  EXPECT_EQ(view->target_generation(), 2);
  timers.erase(timers.begin() + 1);  // only the first jump's timer ends now
  fire_timers();
  EXPECT_EQ(view->target_id(), "thread-cards");
  view->showPage("general");
  EXPECT_TRUE(view->target_id().isEmpty()) << "a page switch ends the highlight";
}

TEST_F(SettingsViewTest, ARowNeverLaidOutFallsBackToItsParentAfterSevenFrames) {
  QSignalSpy scrolled(view.get(), &SettingsView::scrollRequested);
  view->setSearchText(QStringLiteral("days of inactivity"));
  view->openHighlightedResult();
  EXPECT_EQ(view->target_id(), "days-before-auto-settle");
  scrolled.clear();
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(view->target_id(), "days-before-auto-settle") << "frame " << i;
    EXPECT_EQ(frame(), 1);
  }
  EXPECT_EQ(view->target_id(), "auto-settle-inactive-threads");
  EXPECT_EQ(view->target_generation(), 1) << "the same jump";
  view->reportTargetBounds(QStringLiteral("auto-settle-inactive-threads"), 0, 200, 896, 60);
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(scrolled.count(), 1);

  // Without a parent the jump ends after seven frames, without scrolling.
  view->setSearchText(QStringLiteral("color scheme"));
  view->openHighlightedResult();
  EXPECT_EQ(view->target_id(), "color-scheme");
  scrolled.clear();
  EXPECT_EQ(run_frames(), 7);
  EXPECT_EQ(scrolled.count(), 0);
}

TEST_F(SettingsViewTest, FoldsOpenAndCloseAndALegacyJumpOpensItsFold) {
  EXPECT_FALSE(view->fold_open("legacy"));
  view->toggleFold(QStringLiteral("legacy"));
  EXPECT_TRUE(view->fold_open("legacy"));
  view->toggleFold(QStringLiteral("legacy"));
  EXPECT_FALSE(view->fold_open("legacy"));
  view->setSearchText(QStringLiteral("plan mode"));
  view->openHighlightedResult();
  EXPECT_EQ(view->page(), "general");
  EXPECT_TRUE(view->fold_open("legacy"));
}

// The "Interface" rows' texts and reset buttons for the values shown.
// A setting changed elsewhere while the window is closed renders nothing; opening shows it.
TEST_F(SettingsViewTest, AClosedWindowShowsASettingChangedElsewhereWhenItOpens) {
  const auto costs_on = [&] { return find(QStringLiteral("show-costs"))->part(QStringLiteral("show-costs"))->checked; };
  ASSERT_TRUE(costs_on());
  QSignalSpy rendered(view.get(), &SettingsView::changed);
  service->update([](Settings& s) { s.show_costs = false; });
  EXPECT_EQ(rendered.count(), 0);
  EXPECT_TRUE(costs_on()) << "the page as it was last shown";
  view->open();
  EXPECT_FALSE(costs_on());
}

TEST_F(SettingsViewTest, TheInterfaceRowsShowThisMachinesValues) {
  view->open();  // what changes elsewhere renders while the window is open
  view->showPage("appearance");
  ASSERT_EQ(view->section_list().count(), 2);
  auto row = [&](const char* id) {
    for (const SettingRowData& r : view->section_list().rows(1))
      if (r.id == id) return r;
    ADD_FAILURE() << id;
    return SettingRowData{};
  };
  struct Case {
    std::function<void(Settings&)> edit;
    const char* id;
    const char* trigger;
    bool reset;
  } cases[] = {
      {[](Settings&) {}, "diff-color-scheme", "Red & green", false},
      {[](Settings& s) { s.diff_colors = DiffColors::BlueOrange; }, "diff-color-scheme", "Blue & orange", true},
      {[](Settings& s) { s.chat_width = ChatWidth::Full; }, "chat-width", "Full", true},
      {[](Settings& s) { s.compact_threads = true; }, "thread-cards", "Compact", true},
      {[](Settings& s) { s.composer_context = true; }, "composer-context", "", true},
  };
  for (const Case& c : cases) {
    service->update([&](Settings& s) {
      s = Settings::defaults();
      c.edit(s);
    });
    const SettingRowData r = row(c.id);
    QString trigger;
    for (const RowPart& p : r.parts)
      if (p.kind == RowPart::Kind::Select) trigger = p.label;
    EXPECT_EQ(trigger.toStdString(), c.trigger) << c.id;
    EXPECT_EQ(r.resettable, c.reset) << c.id;
  }
  // The dots, then the menu.
  auto dots = [&] {
    QStringList names;
    const SettingRowData diff = row("diff-color-scheme");
    for (const RowChoice& c : diff.parts.at(0).choices) names << c.label;
    return names;
  };
  service->update([](Settings& s) { s.diff_colors = DiffColors::BlueOrange; });
  EXPECT_EQ(dots(), (QStringList{"warning_text", "info_text"})) << "deletions first";
  EXPECT_EQ(row("diff-color-scheme").parts.at(1).choices.front().label, "Red & green (default)");
  service->update([](Settings& s) { s.diff_colors = DiffColors::RedGreen; });
  EXPECT_EQ(dots(), (QStringList{"danger_text", "success"}));
}

TEST_F(SettingsViewTest, OneClickTouchesOneRowAndWritesOneKey) {
  view->showPage("appearance");
  SettingsSectionList* list = &view->section_list();
  QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(list, &QAbstractItemModel::modelReset);
  const QModelIndex entry = list->index(*list->entry_of(QStringLiteral("composer-context")));
  auto* parts = qobject_cast<RowPartList*>(list->data(entry, SettingsSectionList::PartListRole).value<QObject*>());
  ASSERT_TRUE(parts && parts->count() == 1);
  QSignalSpy switched(parts->at(0), SIGNAL(checkedChanged()));
  view->toggleSwitch(QStringLiteral("composer-context"));
  EXPECT_EQ(reset.count(), 0);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), entry);
  EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), (QList<int>{SettingRowData::ResettableRole}))
      << "its reset now that it differs from the default";
  EXPECT_EQ(switched.count(), 1) << "and its switch";
  EXPECT_TRUE(parts->at(0)->property("checked").toBool());
  EXPECT_TRUE(saved().composer_context);

  changed.clear();
  view->chooseOption(QStringLiteral("chat-width"), 1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), list->entry_of(QStringLiteral("chat-width")));
  EXPECT_EQ(saved().chat_width, ChatWidth::Wide);

  changed.clear();
  view->resetRow(QStringLiteral("chat-width"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(saved().chat_width, ChatWidth::Comfortable);
  EXPECT_TRUE(saved().composer_context) << "the reset names its own row's keys only";

  changed.clear();
  view->chooseOption(QStringLiteral("chat-width"), 0);  // already shown: nothing differs
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(SettingsViewTest, ThemePicksFollowTheirSlotAndTheMode) {
  view->open();  // what changes elsewhere renders while the window is open
  view->showPage("appearance");
  struct Case {
    ThemeMode mode;
    std::function<void()> pick;
    const char* light;
    const char* dark;
    ThemeMode after;
  } cases[] = {
      {ThemeMode::System, [&] { view->pickTheme(QStringLiteral("tokyo-night-storm")); }, "bone", "tokyo-night-storm",
       ThemeMode::System},
      {ThemeMode::Light, [&] { view->pickTheme(QStringLiteral("tokyo-night-storm")); }, "bone", "tokyo-night-storm",
       ThemeMode::Dark},
      {ThemeMode::Dark, [&] { view->pickTheme(QStringLiteral("one-light")); }, "one-light", "graphite", ThemeMode::Light},
      {ThemeMode::Light, [&] { view->pickFamily(1); }, "tokyo-night-day", "tokyo-night", ThemeMode::Light},
      {ThemeMode::Light, [&] { view->pickFamily(9); }, "bone", "dracula", ThemeMode::Light},
      {ThemeMode::Light, [&] { view->pickScheme(2); }, "bone", "graphite", ThemeMode::Dark},
  };
  for (const Case& c : cases) {
    service->update([&](Settings& s) {
      s.theme_mode = c.mode;
      s.light_theme = "bone";
      s.dark_theme = "graphite";
    });
    c.pick();
    const Settings s = saved();
    EXPECT_EQ(s.light_theme, c.light);
    EXPECT_EQ(s.dark_theme, c.dark);
    EXPECT_EQ(s.theme_mode, c.after);
  }
  // The badges and rings follow the stored themes.
  service->update([](Settings& s) {
    s.light_theme = "one-light";
    s.dark_theme = "tokyo-night";
  });
  const auto& families = view->family_cards().rows();
  ASSERT_EQ(families.size(), 10u);
  EXPECT_TRUE(families[4].light_badge);
  EXPECT_FALSE(families[4].dark_badge);
  EXPECT_TRUE(families[1].dark_badge);
  EXPECT_FALSE(families[1].light_badge);
  EXPECT_EQ(families[9].tooltip, "Use for dark mode only");
  EXPECT_EQ(families[0].tooltip, "Use for both light and dark");
  const auto* graphite = static_cast<SwatchList*>(families[0].swatches);
  ASSERT_EQ(graphite->rows().size(), 2u);
  EXPECT_EQ(graphite->rows()[1].tooltip, "Use Graphite for dark mode");
  EXPECT_FALSE(graphite->rows()[1].current);
}

TEST(SettingRows, NarrowBelowFiveHundredTwelveAvailablePixels) {
  struct Case {
    double window;
    double row;
    bool narrow;
  } cases[] = {{847, 896, true}, {848, 896, false}, {1400, 896, false}, {1400, 400, true},
               {848, std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) EXPECT_EQ(row_is_narrow(c.window, c.row), c.narrow) << c.window << " " << c.row;
}

}  // namespace
}  // namespace qc::ui::testing

namespace qc::ui::testing {
namespace {

TEST(SettingRows, TheScopeGivesTagsResetAndLock) {
  using settings::MixedValue;
  using settings::RowScope;
  struct Case {
    const char* name;
    std::optional<RowScope> scope;
    bool page_reset;  // the page offered a reset
    QStringList tags;
    bool resettable;
    const char* tooltip;
    bool locked;
  } cases[] = {
      {"no scope", std::nullopt, true, {}, true, "Reset to default", false},
      {"project, not overridden", RowScope{true, false, std::nullopt, std::nullopt, {"workspace"}}, true, {}, false,
       "Use the environment's value", false},
      {"project, overridden", RowScope{true, true, std::nullopt, std::nullopt, {"workspace"}}, false, {"Override"}, true,
       "Use the environment's value", false},
      {"mixed", RowScope{false, false, std::vector<MixedValue>{{"devbox", "Local"}, {"Studio", "Worktree"}}, std::nullopt, {}},
       true, {"Mixed"}, true, "Reset to default", false},
      {"both", RowScope{true, true, std::vector<MixedValue>{{"devbox", "On"}}, std::nullopt, {}}, false,
       {"Override", "Mixed"}, true, "Use the environment's value", false},
      {"locked", RowScope{false, false, std::nullopt, std::string("Studio is offline."), {}}, true, {}, false,
       "Reset to default", true},
  };
  for (const Case& c : cases) {
    SettingRowData row;
    row.id = QStringLiteral("new-threads");
    row.resettable = c.page_reset;
    apply_row_scope(row, c.scope);
    EXPECT_EQ(row.tags, c.tags) << c.name;
    EXPECT_EQ(row.resettable, c.resettable) << c.name;
    EXPECT_EQ(row.reset_tooltip.toStdString(), c.tooltip) << c.name;
    EXPECT_EQ(row.locked, c.locked) << c.name;
    EXPECT_EQ(!row.lock_reason.isEmpty(), c.locked) << c.name;
  }
  SettingRowData mixed;
  apply_row_scope(mixed, RowScope{false, false, std::vector<MixedValue>{{"devbox", "Local"}, {"Studio", "Worktree"}},
                                  std::nullopt, {}});
  EXPECT_EQ(mixed.mixed_tooltip.toStdString(),
            "The selected environments differ. Picking a value applies it to all of them.\ndevbox: Local\nStudio: Worktree");
}

// A save of settings.json that fails shows above the page until one succeeds; the change stays.
TEST_F(SettingsViewTest, AFailedSaveShowsUntilASaveSucceeds) {
  view->showPage("appearance");
  view->chooseOption(QStringLiteral("chat-width"), 1);
  jobs.wait_idle();
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->save_error().isEmpty());
  const auto folder = root.path() / "config" / "quorline-code";
  // A file where the folder should be: no save can succeed, not even as root.
  std::filesystem::remove_all(folder);
  { std::ofstream(folder) << "in the way"; }
  view->chooseOption(QStringLiteral("chat-width"), 2);
  jobs.wait_idle();
  QCoreApplication::processEvents();
  view->render();
  EXPECT_TRUE(view->save_error().startsWith("Couldn't save")) << view->save_error().toStdString();
  EXPECT_EQ(settings_store::snapshot().chat_width, ChatWidth::Full) << "kept in memory";
  std::filesystem::remove(folder);
  view->chooseOption(QStringLiteral("chat-width"), 0);
  jobs.wait_idle();
  QCoreApplication::processEvents();
  view->render();
  EXPECT_TRUE(view->save_error().isEmpty());
}

}  // namespace
}  // namespace qc::ui::testing

namespace qc::ui::testing {
namespace {

TEST_F(SettingsViewTest, ScopedInputsAreSeededAgainOnlyWhenTheirValuesChange) {
  QSignalSpy seeded(view.get(), &SettingsView::inputsSeeded);
  view->open();
  EXPECT_EQ(view->branch_prefix_text(), "quorline");
  seeded.clear();
  view->render();
  EXPECT_EQ(seeded.count(), 0) << "unchanged values keep what is being typed";
  view->commitText(QStringLiteral("branch_prefix"), QStringLiteral("  feature/  "));
  EXPECT_EQ(saved().branch_prefix, "feature/") << "trimmed";
  EXPECT_EQ(view->branch_prefix_text(), "feature/");
  EXPECT_EQ(seeded.count(), 1);
  view->commitText(QStringLiteral("worktrees_dir"), QString());
  EXPECT_EQ(saved().worktrees_dir, "");
  view->commitText(QStringLiteral("add_project_dir"), QStringLiteral("~/src"));
  EXPECT_EQ(saved().add_project_dir, "~/src");
}

TEST_F(SettingsViewTest, RestoringReseedsTheInputsAtOnce) {
  view->commitText(QStringLiteral("branch_prefix"), QStringLiteral("mine"));
  service->update([](Settings& s) { s.remote_port = 9000; });
  view->confirmRestoreDefaults();
  view->restoreDefaults();
  EXPECT_EQ(view->branch_prefix_text(), "quorline");
  EXPECT_EQ(saved().remote_port, 9000) << "the link port is kept";
}

}  // namespace
}  // namespace qc::ui::testing
