// The Archive page over a real workspace: sections by project name with the page's indices, the
// row texts, "Unarchive", and "Delete" with and without the question; a thread whose project's
// folder is gone.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "records/record_time.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_store.h"
#include "ui/settings/archive/archive_page.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_view.h"
#include "workspace/workspace_fixture.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::ui {
namespace {

ArchivedEntry entry(const char* title, const char* project, std::uint64_t updated, std::uint64_t created) {
  return {title, project, Provider::Claude, updated, created, nullptr};
}

// Projects A, B, A: two sections, the rows keeping their places in the listing.
TEST(ArchiveSections, ByProjectNameWithTheListingsIndices) {
  const std::uint64_t now = 1'700'000'000'000;
  const auto sections = archive_sections({entry("one", "A", now, now - 3 * 86400'000), entry("two", "B", now - 3 * 3600'000, now),
                                          entry("three", "A", now - 61'000, now - 120'000)},
                                         now);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].title, "A");
  EXPECT_EQ(sections[0].id, "archive") << "a search jump lands on the first group";
  EXPECT_EQ(sections[1].id, "");
  EXPECT_EQ(sections[0].leading_badge, "A");
  ASSERT_EQ(sections[0].rows.size(), 2u);
  EXPECT_EQ(sections[0].rows[0].index, 0);
  EXPECT_EQ(sections[0].rows[1].index, 2);
  EXPECT_EQ(sections[1].rows[0].index, 1);
  EXPECT_EQ(sections[0].rows[0].description, QStringLiteral("Archived just now \u00b7 Created 3d ago"));
  EXPECT_EQ(sections[1].rows[0].description, QStringLiteral("Archived 3h ago \u00b7 Created just now"));
  EXPECT_EQ(sections[0].rows[1].description, QStringLiteral("Archived 1m ago \u00b7 Created 2m ago"));
  const SettingRowData& row = sections[0].rows[0];
  EXPECT_EQ(row.container_id, "archived-thread");
  EXPECT_EQ(row.leading_icon, "icons/asterisk.svg");
  EXPECT_EQ(row.leading_size, 12);
  EXPECT_FALSE(row.resettable);
  ASSERT_EQ(row.parts.size(), 1u);
  EXPECT_EQ(row.parts[0].id, "unarchive-thread");
  EXPECT_EQ(row.parts[0].icon, "icons/archive-x.svg");
  ASSERT_EQ(row.context_menu.size(), 2u);
  EXPECT_EQ(row.context_menu[0].label, "Unarchive");
  EXPECT_EQ(row.context_menu[1].label, "Delete");

  const auto empty = archive_sections({}, now);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].id, "archive");
  EXPECT_EQ(empty[0].title, "Archived threads");
  EXPECT_EQ(empty[0].rows.at(0).label, "No archived threads");
  EXPECT_EQ(empty[0].rows.at(0).description, "Archived threads will appear here.");
  EXPECT_EQ(empty[0].rows.at(0).leading_icon, "icons/archive.svg");
}

class ArchivePageTest : public test::WorkspaceFixture {
 protected:
  std::filesystem::path alpha = root.path() / "alpha";
  std::filesystem::path beta = root.path() / "beta";
  bool confirm = true;
  std::vector<ConfirmRequest> questions;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<settings::SettingsEngine> engine;
  modules::ModuleHost pool;
  std::unique_ptr<SettingsView> view;

  QString navigation_badge(const char* page) {
    for (const NavRowData& row : view->navigation_rows().rows())
      if (row.page == QLatin1String(page)) return row.badge;
    return {};
  }

  SavedThread archived(const char* id, const std::filesystem::path& project, std::uint64_t updated) {
    SavedThread t = test::thread_record(id, project.string());
    t.archived = true;
    t.updated = updated;
    return t;
  }
  void SetUp() override {
    settings_store::reset_for_tests();
    std::filesystem::create_directories(alpha);
    std::filesystem::create_directories(beta);
    write_thread(archived("a1", alpha, 5000));
    write_thread(archived("b1", beta, 4000));
    write_thread(archived("a2", alpha, 3000));
    write_thread(test::thread_record("live", alpha.string()));
    auto s = services();
    s.confirm_delete = [this] { return confirm; };
    ws = std::make_unique<Workspace>(alpha.string(), std::move(s));
    ws->set_confirm([this](ConfirmRequest r) { questions.push_back(std::move(r)); });
    ws->start();
    jobs.wait_idle();
    service = std::make_unique<settings::SettingsService>(jobs);
    engine = std::make_unique<settings::SettingsEngine>(*service);
    pool.add_shared(*service);
    test::add_settings_page_modules(pool);
    SettingsViewServices vs;
    vs.settings = service.get();
    vs.engine = engine.get();
    vs.workspace = ws.get();
    vs.jobs = &jobs;
    vs.modules = &pool;
    vs.next_frame = [](std::function<void()>) {};
    vs.after = [](int, std::function<void()>) {};
    view = std::make_unique<SettingsView>(std::move(vs));
    view->open();
    view->showPage("archive");
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    service.reset();
    ws.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  SettingsSectionList& list() { return view->section_list(); }
  std::vector<std::string> titles(int section) {
    std::vector<std::string> out;
    for (const SettingRowData& r : list().rows(section)) out.push_back(r.label.toStdString());
    return out;
  }
};

TEST_F(ArchivePageTest, ListsTheArchiveNewestFirstByProject) {
  ASSERT_EQ(list().count(), 2);
  EXPECT_EQ(list().head(0).title.toStdString(), ws->projects()[*ws->find_project(alpha.string())].name);
  EXPECT_EQ(titles(0), (std::vector<std::string>{"Thread a1", "Thread a2"}));
  EXPECT_EQ(titles(1), (std::vector<std::string>{"Thread b1"}));
  EXPECT_EQ(list().head(0).row_index(1), 2);
  EXPECT_EQ(navigation_badge("archive"), "3") << "the navigation counts the listing";
}

// A thread archived a moment ago says so and comes first, however long ago its last turn was.
TEST_F(ArchivePageTest, AThreadJustArchivedIsAgedFromItsArchiving) {
  wall = now_millis();  // the page's clock and the session's agree
  Session* live = ws->find_thread("live");
  ASSERT_TRUE(live);
  ASSERT_LT(live->updated + 86400'000, wall) << "last changed long ago";
  ws->thread_actions().archive_thread(live);
  view->render();
  ASSERT_EQ(list().count(), 2);
  ASSERT_EQ(titles(0).front(), "Thread live");
  EXPECT_TRUE(list().rows(0)[0].description.startsWith(QStringLiteral("Archived just now \u00b7 Created ")))
      << list().rows(0)[0].description.toStdString();
}

TEST_F(ArchivePageTest, UnarchiveBringsAThreadBackAndAnEmptyGroupGoes) {
  QSignalSpy navigation(&view->navigation_rows(), &QAbstractItemModel::dataChanged);
  view->pressButton(QStringLiteral(":1"), QStringLiteral("unarchive-thread:1"));  // b1
  Session* b1 = ws->find_thread("b1");
  ASSERT_TRUE(b1);
  EXPECT_FALSE(b1->archived);
  // The workspace's changes during the click update the navigation's count once, at its end.
  EXPECT_EQ(navigation_badge("archive"), "2");
  EXPECT_EQ(navigation.count(), 1);
  ASSERT_EQ(list().count(), 1) << "beta's only archived thread left";
  EXPECT_EQ(titles(0), (std::vector<std::string>{"Thread a1", "Thread a2"}));
  EXPECT_EQ(list().head(0).row_index(1), 1) << "renumbered";
  // The context menu's "Unarchive" does the same.
  view->pickMenu(QStringLiteral("archived-thread:0"), QStringLiteral("context-menu"), 0);
  EXPECT_FALSE(ws->find_thread("a1")->archived);
  EXPECT_EQ(titles(0), (std::vector<std::string>{"Thread a2"}));
}

// What the workspace does while the window is closed renders nothing; the page shows it when the
// window opens.
TEST_F(ArchivePageTest, AClosedWindowShowsTheWorkspacesChangesWhenItOpens) {
  view->close();
  QSignalSpy rendered(view.get(), &SettingsView::changed);
  ws->thread_actions().restore_archived_thread(ws->find_thread("b1"));
  ASSERT_FALSE(ws->find_thread("b1")->archived);
  EXPECT_EQ(rendered.count(), 0);
  EXPECT_EQ(list().count(), 2) << "the page as it was last shown";
  view->open();
  ASSERT_EQ(list().count(), 1);
  EXPECT_EQ(titles(0), (std::vector<std::string>{"Thread a1", "Thread a2"}));
}

// The page keeps its rows between renders: a thread renamed in the archive shows its new title,
// and a row whose thread only moved up the listing changes its index alone.
TEST_F(ArchivePageTest, ARowChangesOnlyWhatItsThreadChanged) {
  QSignalSpy changed(&list(), &QAbstractItemModel::dataChanged);
  ws->find_thread("a2")->title = "Renamed";
  view->render();
  EXPECT_EQ(titles(0), (std::vector<std::string>{"Thread a1", "Renamed"}));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{SettingRowData::LabelRole});

  // A row that only moved up is not touched: its new number is read from the list, which says
  // that the numbers changed.
  changed.clear();
  QSignalSpy renumbered(&list(), &SettingsSectionList::indexesChanged);
  EXPECT_EQ(list().rowIndexAt(2), 2);  // alpha's head, a1, a2
  const SettingRowData* alpha_rows = list().rows(0).data();
  view->pressButton(QStringLiteral(":1"), QStringLiteral("unarchive-thread:1"));  // b1
  ASSERT_EQ(list().count(), 1);
  EXPECT_EQ(list().rows(0).data(), alpha_rows) << "alpha's rows are kept, not made again";
  EXPECT_EQ(view->touched_since_event(), 2) << "beta's header and row go; alpha is not touched";
  EXPECT_EQ(list().head(0).row_index(1), 1);
  EXPECT_EQ(list().rowIndexAt(2), 1);
  EXPECT_EQ(list().rowIndexAt(0), -1) << "a header has no row index";
  EXPECT_EQ(renumbered.count(), 1);
  for (const QList<QVariant>& signal : changed)
    EXPECT_NE(signal.at(0).value<QModelIndex>().row(), 2) << "a2 changed only its number";

  // A render that renumbers nothing says nothing of the numbers.
  renumbered.clear();
  view->render();
  EXPECT_EQ(renumbered.count(), 0);
}

TEST_F(ArchivePageTest, DeleteAsksFirstUnlessTheSettingSaysNot) {
  view->pickMenu(QStringLiteral("archived-thread:2"), QStringLiteral("context-menu"), 1);  // a2
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Delete thread?\nThis deletes the thread and its chat history.");
  EXPECT_EQ(questions[0].buttons.cancel_id, "delete-cancel");
  EXPECT_EQ(questions[0].buttons.confirm_id, "delete-confirm");
  EXPECT_EQ(questions[0].buttons.confirm_label, "Delete");
  if (questions[0].declined) questions[0].declined();  // "Cancel"
  EXPECT_TRUE(ws->find_thread("a2")) << "Cancel leaves the thread in the archive";
  EXPECT_EQ(titles(0).size(), 2u);
  questions[0].confirmed();
  jobs.wait_idle();
  EXPECT_FALSE(ws->find_thread("a2"));
  EXPECT_EQ(titles(0), (std::vector<std::string>{"Thread a1"}));
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "a2.json"));

  confirm = false;
  questions.clear();
  view->pickMenu(QStringLiteral("archived-thread:1"), QStringLiteral("context-menu"), 1);  // b1
  EXPECT_TRUE(questions.empty()) << "no question with confirm_delete off";
  jobs.wait_idle();
  EXPECT_FALSE(ws->find_thread("b1"));
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "b1.json"));
  EXPECT_EQ(list().count(), 1);
}

// A thread whose project folder is gone is listed and comes back like any other.
TEST_F(ArchivePageTest, AThreadWhoseProjectIsGone) {
  view.reset();
  ws.reset();
  jobs.wait_idle();
  std::filesystem::remove_all(beta);
  ws = std::make_unique<Workspace>(alpha.string(), services());
  ws->start();
  jobs.wait_idle();
  SettingsViewServices vs;
  vs.workspace = ws.get();
  vs.modules = &pool;
  vs.next_frame = [](std::function<void()>) {};
  vs.after = [](int, std::function<void()>) {};
  view = std::make_unique<SettingsView>(std::move(vs));
  view->showPage("archive");
  ASSERT_EQ(list().count(), 2);
  EXPECT_EQ(titles(1), (std::vector<std::string>{"Thread b1"}));
  view->pressButton(QStringLiteral(":1"), QStringLiteral("unarchive-thread:1"));
  EXPECT_FALSE(ws->find_thread("b1")->archived);
  EXPECT_TRUE(std::filesystem::exists(threads_dir / "b1.json")) << "nothing lost";
}

TEST_F(ArchivePageTest, WithoutAWorkspaceThePageIsEmpty) {
  view.reset();
  SettingsViewServices vs;
  vs.modules = &pool;
  vs.next_frame = [](std::function<void()>) {};
  vs.after = [](int, std::function<void()>) {};
  view = std::make_unique<SettingsView>(std::move(vs));
  view->showPage("archive");
  ASSERT_EQ(list().count(), 1);
  EXPECT_EQ(list().head(0).id, "archive");
  view->pressButton(QStringLiteral(":0"), QStringLiteral("unarchive-thread:0"));  // nothing to do, no crash
}

}  // namespace
}  // namespace qc::ui
