// The sidebar's view model on a real workspace: sections and their orders, shelves and
// "Show n more", search, project scope, selection with Ctrl and Shift, inline rename, the settle
// confirmation, drag and drop, the keys and the options menu, and how few rows a change touches.
#include <gtest/gtest.h>

#include <QTest>

#include "settings/settings_service.h"
#include "sidebar_fixture.h"
#include "support/event_pump.h"
#include "ui/sidebar/search_loads.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_undo.h"

namespace qc::sidebar::test {
namespace {

using Sidebar = SidebarFixture;

std::vector<Session*> threads_of(const std::vector<SidebarEntry>& list) {
  std::vector<Session*> out;
  for (const auto& e : list) out.push_back(e.thread);
  return out;
}

TEST_F(Sidebar, EachThreadLandsInOneSectionInItsOrder) {
  const auto p = project("app");
  Session* blank = fresh(p);
  drafts[blank] = {" \n\t", 0};
  Session* draft = fresh(p);
  drafts[draft] = {"fix it", 0};
  draft->created = wall - 2000;
  Session* pinned_draft = fresh(p);
  pinned_draft->pinned = pinned_draft->settled = true;
  drafts[pinned_draft] = {"", 1};
  pinned_draft->created = wall - 1000;
  Session* settled_snoozed = thread(p, "settled snoozed");
  settled_snoozed->settled = true;
  settled_snoozed->snoozed_until = wall + 60'000;
  Session* pinned_snoozed = thread(p, "pinned snoozed");
  pinned_snoozed->pinned = true;
  pinned_snoozed->snoozed_until = wall + 30'000;
  Session* snooze_over = thread(p, "snooze over");
  snooze_over->snoozed_until = wall;
  Session* working = thread(p, "working");
  working->status = SessionStatus::Working;
  Session* asking = thread(p, "asking");
  asking->status = SessionStatus::Working;
  asking->items.push_back(TimelineItem{item::Question{"Go on?", std::nullopt, {"Yes"}, false, std::nullopt, "q1"}});
  Session* archived = thread(p, "archived");
  archived->archived = archived->pinned = true;
  Session* child = thread(p, "child");
  child->delegation = Delegation{};
  Session* old_settled = thread(p, "old settled", wall - 900'000);
  old_settled->settled = true;  // no settled time: its update time counts
  Session* new_settled = thread(p, "new settled");
  new_settled->settled = true;
  new_settled->settled_at = wall - 1000;

  auto s = model->sections();
  EXPECT_EQ(threads_of(s.drafts), (std::vector<Session*>{pinned_draft, draft}));
  EXPECT_EQ(threads_of(s.pinned), std::vector<Session*>{});
  EXPECT_EQ(threads_of(s.snoozed), (std::vector<Session*>{pinned_snoozed}));
  EXPECT_EQ(threads_of(s.settled), (std::vector<Session*>{new_settled, settled_snoozed, old_settled}));
  // With the working section off, working threads sit in the inbox.
  EXPECT_EQ(s.inbox.size(), 3u);
  EXPECT_TRUE(s.working.empty());

  working_section = true;
  s = model->sections();
  EXPECT_EQ(threads_of(s.working), (std::vector<Session*>{working}));
  EXPECT_EQ(threads_of(s.inbox), (std::vector<Session*>{snooze_over, asking}));
}

// The quit saves and stops every thread; rows rebuilt for that would never be drawn (with a
// thousand threads the rebuild was a fifth of the quit).
TEST_F(Sidebar, NoRowsAreMadeOnceTheWorkspaceQuits) {
  const auto p = project("app");
  Session* before = thread(p, "before");
  const std::vector<QString> shown = keys();
  ASSERT_NE(std::find(shown.begin(), shown.end(), "thread:" + id(before)), shown.end());
  ws->quit();
  Session* after = thread(p, "after");
  before->title = "renamed";
  before->notify();
  QCoreApplication::processEvents();
  EXPECT_EQ(keys(), shown);
  EXPECT_EQ(row(after), nullptr);
}

TEST_F(Sidebar, SettledShelfShowsTenThenMoreByTwentyFive) {
  const auto p = project("app");
  std::vector<Session*> settled;
  for (int i = 0; i < 40; ++i) {
    Session* s = thread(p, "s" + std::to_string(i), wall - 1000 * std::uint64_t(i + 1));
    s->settled = true;
    settled.push_back(s);
  }
  Session* active = settled[39];  // the oldest, far past the limit
  ws->focus_thread(p, active);
  auto count_rows = [&] {
    std::size_t n = 0;
    for (const auto& r : model->rows().rows()) n += r.kind == RowKind::Thread;
    return n;
  };
  EXPECT_EQ(view<ShelfRowView>("settled-shelf")->text, "Settled (40)");
  EXPECT_EQ(count_rows(), 1u);  // closed: only the active thread
  model->toggleShelf("settled-shelf");
  EXPECT_EQ(view<ShelfRowView>("settled-shelf")->text, "Settled");
  EXPECT_EQ(count_rows(), 11u);
  ASSERT_TRUE(row("settled-more"));
  EXPECT_EQ(note("settled-more")->text, "Show 25 more");
  model->showMoreSettled();
  EXPECT_EQ(count_rows(), 36u);
  EXPECT_EQ(note("settled-more")->text, "Show 4 more");
  model->showMoreSettled();
  EXPECT_EQ(count_rows(), 40u);
  EXPECT_EQ(row("settled-more"), nullptr);
  model->toggleShelf("settled-shelf");
  model->toggleShelf("settled-shelf");
  EXPECT_EQ(count_rows(), 11u);
}

TEST_F(Sidebar, EmptyStatesAndShelvesShownOnlyWithThreads) {
  EXPECT_EQ(keys(), std::vector<QString>{"empty"});
  EXPECT_EQ(note("empty")->text, "No projects yet");
  EXPECT_TRUE(note("empty")->button);
  const auto p = project("api");
  EXPECT_EQ(note("empty")->text, "No threads yet");
  model->state().project_scope = std::make_pair(ws->projects()[p].path, std::optional<std::string>());
  EXPECT_EQ(note("empty")->text, "No threads in api yet");
  model->state().project_scope.reset();
  Session* s = thread(p, "only settled");
  s->settled = true;
  ws->focus_thread(p, nullptr);
  EXPECT_EQ(keys(), (std::vector<QString>{"settled-shelf"}));
  Session* w = thread(p, "working");
  w->status = SessionStatus::Working;
  working_section = true;
  ws->focus_thread(p, w);
  EXPECT_EQ(keys(), (std::vector<QString>{"working-shelf", "thread:" + id(w), "settled-shelf"}));
  EXPECT_EQ(view<ShelfRowView>("working-shelf")->text, "Working (1)");
  EXPECT_TRUE(view<ShelfRowView>("working-shelf")->first);  // the first shelf gathers the shelves at the bottom
}

TEST_F(Sidebar, SearchPutsTitleHitsFirstAndFoldsCaseAlike) {
  const auto p = project("app");
  Session* by_message = thread(p, "unrelated");
  by_message->items.push_back(TimelineItem{item::Assistant{"We moved the ÉCOLE module", 0, {}}});
  Session* by_title = thread(p, "École rewrite");
  Session* by_pr = thread(p, "pr thread");
  by_pr->pull_request = PullRequest{123, "https://forge.example/pull/123", "OPEN"};

  model->header().set_search_text("  école ");
  auto hits = model->header().hits();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].entry.thread, by_title);
  EXPECT_FALSE(hits[0].snippet);
  EXPECT_EQ(hits[1].entry.thread, by_message);
  EXPECT_EQ(hits[1].snippet, "We moved the ÉCOLE module");
  EXPECT_EQ(keys(), (std::vector<QString>{"hit:" + id(by_title), "hit:" + id(by_message)}));

  model->header().set_search_text("#12");
  ASSERT_EQ(model->header().hits().size(), 1u);
  EXPECT_EQ(model->header().hits()[0].entry.thread, by_pr);
  // One character never searches the messages.
  model->header().set_search_text("w");
  EXPECT_EQ(model->header().hits().size(), 1u);  // "École rewrite"
  model->header().set_search_text("zzz");
  EXPECT_EQ(keys(), std::vector<QString>{"no-hits"});
  model->header().set_search_text("   ");
  EXPECT_FALSE(model->header().searching());
  EXPECT_EQ(keys().size(), 4u);  // three rows and the Settled shelf
}

// Saved threads come back with their items still in their files: their rows, places and
// states are those the items give, and a search of the messages reads them.
TEST_F(Sidebar, SavedThreadsShowFromTheirSummariesAndASearchReadsTheirItems) {
  const auto dir = root.path() / "saved";
  std::filesystem::create_directories(dir);
  auto saved = [&](const std::string& id, std::vector<SavedItem> items) {
    SavedThread t = qc::test::thread_record(id, dir.string(), 0);
    t.items = std::move(items);
    write_thread(t);
  };
  const SavedItem ask{SavedItem::User{"Please fix the build", {}, 1}};
  const SavedItem end{SavedItem::TurnEnd{1000, 0.01, 2}};
  saved("t-done", {ask, {SavedItem::Assistant{"The needle was in main.cpp"}}, end});
  saved("t-failed", {ask, {SavedItem::Notice{true, "It failed."}}, end});
  saved("t-file", {{SavedItem::User{" ", {"shot.png"}, 1}}, end});
  saved("t-empty", {});
  ws->start();
  jobs.wait_idle();
  ASSERT_TRUE(ws->is_ready());

  for (const char* name : {"t-done", "t-failed", "t-file", "t-empty"}) {
    SCOPED_TRACE(name);
    Session* s = ws->find_thread(name);
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->items_loaded());
    const bool listed = row(s) != nullptr;
    const int code = sidebar_status_code(*s, wall, 0);
    const bool draft = is_fresh(*s);
    ASSERT_TRUE(s->ensure_items());
    EXPECT_EQ(row(s) != nullptr, listed);
    EXPECT_EQ(sidebar_status_code(*s, wall, 0), code);
    EXPECT_EQ(is_fresh(*s), draft);
    EXPECT_EQ(listed, std::string(name) != "t-empty");
  }
  EXPECT_EQ(sidebar_status_code(*ws->find_thread("t-failed"), wall, 0), kFailed);

  // Read again from their files: the search finds a message of a thread never opened.
  start_again();
  Session* done = ws->find_thread("t-done");
  ASSERT_FALSE(done->items_loaded());
  model->header().set_search_text("needle");
  // Read on the jobs: found once its items are in.
  EXPECT_TRUE(done->items_loading());
  EXPECT_TRUE(model->header().hits().empty());
  jobs.wait_idle();
  const auto hits = model->header().hits();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].entry.thread, done);
  EXPECT_EQ(hits[0].snippet, "The needle was in main.cpp");
  EXPECT_TRUE(done->items_loaded());
}

// The threads read at start are listed by one build of the rows, made as they come in; no
// second build of them all is left for a moment later.
TEST_F(Sidebar, RestoredThreadsAreListedByOneBuildOfTheRows) {
  const auto dir = root.path() / "saved";
  std::filesystem::create_directories(dir);
  for (const char* id : {"t-a", "t-b", "t-c"}) {
    SavedThread t = qc::test::thread_record(id, dir.string(), 0);
    t.items = {{SavedItem::User{"Please fix the build", {}, 1}}};
    write_thread(t);
  }
  model->rows().reset_counts();
  ws->start();
  jobs.wait_idle();
  ASSERT_TRUE(ws->is_ready());
  EXPECT_FALSE(model->rebuild_pending());
  EXPECT_EQ(model->rows().counts().applied, 1u);
  for (const char* id : {"t-a", "t-b", "t-c"}) EXPECT_NE(row(ws->find_thread(id)), nullptr) << id;
}

// A search over many threads never opened: the title matches show at once, the message matches
// join as their threads are read (a few at a time), and a query changed meanwhile shows only its
// own matches; one dismissed reads nothing more.
TEST_F(Sidebar, ASearchAddsMessageMatchesAsUnopenedThreadsAreRead) {
  const auto dir = root.path() / "saved";
  std::filesystem::create_directories(dir);
  const std::size_t count = 12;
  auto name = [](std::size_t i) { return "t-" + std::to_string(i); };
  for (std::size_t i = 0; i < count; ++i) {
    SavedThread t = qc::test::thread_record(name(i), dir.string(), 0);
    t.updated = wall - 1000 * (i + 1);
    if (i == 0) t.title = "The needle title";
    const std::string said = i % 3 == 1 ? "a needle in the answer" : i % 3 == 2 ? "only hay here" : "nothing";
    t.items = {{SavedItem::User{"Look " + std::to_string(i), {}, 1}}, {SavedItem::Assistant{said}},
               {SavedItem::TurnEnd{1000, 0.01, 2}}};
    write_thread(t);
  }
  auto restart = [&] {
    start_again();
    for (std::size_t i = 0; i < count; ++i) ASSERT_FALSE(ws->find_thread(name(i))->items_loaded());
  };
  auto loading = [&] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += ws->find_thread(name(i))->items_loading();
    return n;
  };
  auto found = [&] {
    keys();  // rebuilt as the window would after each read
    std::set<std::string> out;
    for (const SearchHit& h : model->header().hits()) out.insert(h.entry.thread->id + (h.snippet ? " text" : ""));
    return out;
  };
  std::set<std::string> needles = {"t-0"}, hay;
  for (std::size_t i = 1; i < count; ++i) {
    if (i % 3 == 1) needles.insert(name(i) + " text");
    if (i % 3 == 2) hay.insert(name(i) + " text");
  }

  ASSERT_NO_FATAL_FAILURE(restart());
  // One of them read because it was opened, not for the search.
  ws->focus_thread(*ws->project_of(ws->find_thread("t-4")), ws->find_thread("t-4"));
  model->header().set_search_text("needle");
  EXPECT_EQ(found(), std::set<std::string>{"t-0"});
  EXPECT_GE(loading(), 1u);
  EXPECT_LE(loading(), search_load_width() + 1);
  // No "No threads found" while the reading goes on.
  EXPECT_EQ(row("no-hits"), nullptr);
  // The rows follow by themselves as the reads come in, as the window sees them.
  auto shown = [&] {
    std::set<std::string> out;
    for (const auto& r : model->rows().rows())
      if (r.kind == RowKind::SearchHit) out.insert(r.key.toStdString());
    return out;
  };
  std::set<std::string> needle_rows;
  for (const std::string& n : needles) needle_rows.insert("hit:" + n.substr(0, n.find(' ')));
  EXPECT_TRUE(qc::test::pump_until([&] { return shown() == needle_rows; }, 60000));
  EXPECT_EQ(found(), needles);
  EXPECT_EQ(loading(), 0u);

  // Changed before the reads are done: only the new query's matches.
  ASSERT_NO_FATAL_FAILURE(restart());
  model->header().set_search_text("needle");
  model->header().set_search_text("hay");
  jobs.wait_idle();
  EXPECT_EQ(found(), hay);
  // A message changed in place is searched again.
  Session* t3 = ws->find_thread("t-3");
  ASSERT_TRUE(t3->items_loaded());
  auto* said = t3->items[1].as<item::Assistant>();
  ASSERT_NE(said, nullptr);
  said->text = text::SharedText("some hay after all");
  t3->notify();
  hay.insert("t-3 text");
  EXPECT_EQ(found(), hay);
  model->header().set_search_text("zzz-none");
  EXPECT_NE(row("no-hits"), nullptr);

  // Dismissed at once: what was still queued is never read.
  ASSERT_NO_FATAL_FAILURE(restart());
  model->header().set_search_text("needle");
  model->header().dismissSearch();
  jobs.wait_idle();
  std::size_t read = 0;
  for (std::size_t i = 0; i < count; ++i) read += ws->find_thread(name(i))->items_loaded();
  EXPECT_LE(read, search_load_width());
}

TEST_F(Sidebar, SearchKeysWrapOpenAndDismiss) {
  const auto p = project("app");
  Session* a = thread(p, "alpha one", wall - 1000);
  Session* b = thread(p, "alpha two", wall - 2000);
  Session* c = thread(p, "alpha three", wall - 3000);
  model->header().set_search_text("alpha");
  model->header().stepSearchSelection(-1);
  EXPECT_EQ(model->header().search_selection(), 2);
  model->header().stepSearchSelection(1);
  EXPECT_EQ(model->header().search_selection(), 0);
  model->header().stepSearchSelection(1);
  EXPECT_TRUE(view<HitRowView>("hit:" + id(b))->highlighted);
  model->header().openHighlightedHit();
  EXPECT_EQ(ws->active(), b);
  // A shrinking hit list starts stepping from its last hit.
  model->header().stepSearchSelection(1);
  model->header().set_search_text("alpha t");
  EXPECT_EQ(model->header().search_selection(), 0);
  model->header().dismissSearch();
  EXPECT_EQ(model->header().search_text(), "");
  (void)a;
  (void)c;
}

TEST_F(Sidebar, NewThreadTooltipsNameTheKeysAsBound) {
  project("app");
  EXPECT_EQ(model->header().new_thread_tooltip(), "New thread (Ctrl+N)");
  project("api");
  EXPECT_EQ(model->header().new_thread_tooltip(),
            "New thread (Ctrl+N)\nNew thread in current project: Shift+click (Ctrl+Shift+N)");
  EXPECT_EQ(model->groups().new_thread_tooltip(), "New thread (Ctrl+N)");
  // Without a key map the tooltips name no keys.
  SidebarServices plain = sidebar_services();
  plain.key_map = nullptr;
  SidebarModel unbound(*ws, plain);
  EXPECT_EQ(unbound.header().new_thread_tooltip(), "New thread\nNew thread in current project: Shift+click");
}

TEST_F(Sidebar, ScopeChoicesFilterByNameAndNarrowTheList) {
  const auto api = project("api");
  const auto web = project("Web app");
  thread(api, "in api");
  Session* in_web = thread(web, "in web");
  auto choices = model->header().scope_choices();
  EXPECT_EQ(choices, (std::vector<int>{-1, int(api), int(web)}));
  model->header().toggleScopePicker();
  model->header().set_scope_query("WEB");
  EXPECT_EQ(model->header().scope_choices(), (std::vector<int>{int(web)}));
  model->header().set_scope_query("nothing");
  EXPECT_TRUE(model->header().scope_choices().empty());
  model->header().stepScopeSelection(1);
  EXPECT_EQ(model->header().search_selection(), 0);
  model->header().selectScopeChoice(0);  // nothing to choose: stays open
  EXPECT_TRUE(model->header().scope_picker_open());
  model->header().set_scope_query("");
  model->header().stepScopeSelection(-1);
  EXPECT_EQ(model->header().search_selection(), 2);
  model->clickRow(id(in_web), Qt::ControlModifier, 1);
  model->header().selectScopeChoice(model->header().search_selection());
  EXPECT_FALSE(model->header().scope_picker_open());
  EXPECT_TRUE(model->selected_threads().empty());
  EXPECT_EQ(keys(), (std::vector<QString>{"thread:" + id(in_web), "settled-shelf"}));
  EXPECT_EQ(model->header().look().scope_tooltip, "Filter threads by project: Web app");
  EXPECT_EQ(ws->app_state().project_scope.has_value(), true);
}

TEST_F(Sidebar, CtrlTogglesShiftSelectsARangeInKeyboardOrder) {
  const auto p = project("app");
  std::vector<Session*> t;
  for (int i = 0; i < 5; ++i) t.push_back(thread(p, "t" + std::to_string(i), wall - 1000 * std::uint64_t(i + 1)));
  Session* hidden = thread(p, "hidden");
  hidden->settled = true;  // in the closed Settled shelf: not in the order
  ws->focus_thread(p, t[0]);

  model->clickRow(id(t[1]), Qt::ControlModifier, 1);
  model->clickRow(id(t[3]), Qt::ControlModifier | Qt::ShiftModifier, 1);
  EXPECT_EQ(model->selected_threads(), (std::vector<Session*>{t[1], t[3]}));
  model->clickRow(id(t[1]), Qt::ControlModifier, 1);
  EXPECT_EQ(model->selected_threads(), (std::vector<Session*>{t[3]}));
  EXPECT_EQ(ws->active(), t[0]);  // nothing opened
  model->clickRow(id(t[3]), Qt::ShiftModifier, 1);  // from the anchor t1
  EXPECT_EQ(model->selected_threads(), (std::vector<Session*>{t[1], t[2], t[3]}));
  EXPECT_TRUE(thread_view(t[2])->multi_selected);
  EXPECT_FALSE(thread_view(t[2])->quiet);

  // An anchor outside the order: the click opens the thread and anchors there.
  model->clickRow(id(hidden), Qt::ControlModifier, 1);
  model->clickRow(id(t[4]), Qt::ShiftModifier, 1);
  EXPECT_TRUE(model->selected_threads().empty());
  EXPECT_EQ(ws->active(), t[4]);
  EXPECT_EQ(model->selection_anchor(), t[4]);
  model->clickRow(id(t[4]), Qt::ShiftModifier, 1);
  EXPECT_EQ(model->selected_threads(), (std::vector<Session*>{t[4]}));
}

// The multi-selection is the sidebar's: modifier clicks write it by the workspace's keys, opening
// another thread ends it, and what is selected shows in the rows.
TEST_F(Sidebar, TheSelectionIsTheSidebarsAndOpeningAnotherThreadEndsIt) {
  const auto p = project("app");
  Session* a = thread(p, "a", wall - 1000);
  Session* b = thread(p, "b", wall - 2000);
  Session* c = thread(p, "c", wall - 3000);
  ws->focus_thread(p, a);

  model->clickRow(id(b), Qt::ControlModifier, 1);
  model->clickRow(id(c), Qt::MetaModifier, 1);
  EXPECT_EQ(model->state().selection, (std::vector<std::uint64_t>{ws->thread_key(b), ws->thread_key(c)}));
  EXPECT_EQ(model->selectedKeys(), (QList<quint64>{ws->thread_key(b), ws->thread_key(c)}));
  EXPECT_EQ(model->threadKey(id(b)), ws->thread_key(b));
  EXPECT_TRUE(thread_view(b)->multi_selected);

  ws->focus_thread(p, c);
  EXPECT_TRUE(model->selected_threads().empty());
  EXPECT_FALSE(thread_view(b)->multi_selected);

  model->state().selection = {ws->thread_key(a)};
  EXPECT_TRUE(thread_view(a)->multi_selected);
  model->clickRow(id(a), Qt::ShiftModifier, 1);  // from the anchor c, the last modifier click
  EXPECT_EQ(model->selected_threads(), (std::vector<Session*>{a, b, c}));
  ws->delete_thread(b, false);
  EXPECT_EQ(model->selected_threads(), (std::vector<Session*>{a, c}));
  model->clickRow(id(c), 0, 1);
  EXPECT_TRUE(model->state().selection.empty());
}

// A thread dropped on a section: unsettled and woken on the way, pinned or unpinned (each with
// its undo), settled; one settled already stays as it was.
TEST_F(Sidebar, DroppingOnASectionUnsettlesWakesAndPins) {
  const auto p = project("app");
  Session* a = thread(p, "a", wall - 1000);
  Session* b = thread(p, "b", wall - 2000);
  ws->thread_actions().settle_threads({a});
  ws->thread_actions().snooze_thread({a}, wall + 60'000);
  drop_on_section(*ws, a, 0);
  EXPECT_FALSE(a->settled);
  EXPECT_FALSE(a->snoozed_until);
  EXPECT_TRUE(a->pinned);
  drop_on_section(*ws, a, 1);
  EXPECT_FALSE(a->pinned);
  EXPECT_EQ(ws->undo().undo_bar_label().value_or("<none>"), "Unpinned 1 thread");
  drop_on_section(*ws, b, 2);
  EXPECT_TRUE(b->settled);
  const auto settled_at = b->settled_at;
  drop_on_section(*ws, b, 2);
  EXPECT_EQ(b->settled_at, settled_at) << "an already settled thread stays as it was";
}

// The menus' "Filter by": the list scoped to that project, back to all when it is the scoped one;
// the selection ends, and an index beyond the list does nothing.
TEST_F(Sidebar, TheProjectFilterTogglesAndAStaleIndexDoesNothing) {
  const auto p = project("app");
  Session* a = thread(p, "a", wall - 1000);
  model->clickRow(id(a), Qt::ControlModifier, 1);
  model->toggle_project_filter(p);
  ASSERT_TRUE(model->state().project_scope);
  EXPECT_TRUE(model->state().selection.empty());
  model->toggle_project_filter(p);
  EXPECT_FALSE(model->state().project_scope) << "filtering by the filter's project clears it";
  model->toggle_project_filter(7);
  EXPECT_FALSE(model->state().project_scope) << "an index beyond the list does nothing";
}

// The rows' unpin, snooze and draft discard are the workspace's actions: each can be undone, and
// snoozing the open thread hands the focus on.
TEST_F(Sidebar, RowActionsCanBeUndone) {
  const auto p = project("app");
  Session* other = thread(p, "other", wall - 5000);
  struct Case {
    const char* name;
    std::function<Session*()> make;
    std::function<void(Session*)> act;
    std::function<bool(Session*)> done;
  };
  const Case cases[] = {
      {"unpin",
       [&] {
         Session* s = thread(p, "pinned");
         s->pinned = true;
         return s;
       },
       [&](Session* s) { model->row_actions().unpin(id(s)); }, [](Session* s) { return !s->pinned; }},
      {"snooze",
       [&] {
         Session* s = thread(p, "to snooze");
         ws->focus_thread(p, s);
         return s;
       },
       [&](Session* s) {
         model->row_actions().snooze(id(s), 0);
         EXPECT_EQ(ws->active(), other);
       },
       [&](Session* s) { return s->snoozed_until && *s->snoozed_until > wall; }},
      {"discard draft",
       [&] {
         Session* s = fresh(p);
         drafts[s] = {"half a thought", 0};
         return s;
       },
       [&](Session* s) { model->row_actions().discardDraft(id(s)); },
       [&](Session* s) { return ws->find_thread(s->id) == nullptr; }},
  };
  for (const Case& c : cases) {
    Session* s = c.make();
    c.act(s);
    EXPECT_TRUE(c.done(s)) << c.name;
    EXPECT_TRUE(ws->undo().undo_thread_action()) << c.name;
    EXPECT_FALSE(c.done(s)) << c.name;
    advance(std::chrono::milliseconds(10));
  }
}

// A thread leaving the list while open hands the focus to its neighbour in the list the sidebar
// shows: with a project scope, never to a thread of another project.
TEST_F(Sidebar, TheFocusMovesOnWithinTheShownList) {
  const auto app = project("app");
  const auto web = project("web");
  Session* a1 = thread(app, "a1", wall - 1000);
  thread(web, "w", wall - 1500);
  Session* a2 = thread(app, "a2", wall - 2000);
  model->state().project_scope = std::make_pair(ws->projects()[app].path, std::optional<std::string>());
  ws->focus_thread(app, a1);
  model->row_actions().settle(id(a1));
  EXPECT_TRUE(a1->settled);
  EXPECT_EQ(ws->active(), a2);
}

TEST_F(Sidebar, InlineRenameRefusesBlankTitlesAndKeepsTheSame) {
  const auto p = project("app");
  Session* s = thread(p, "Old title");
  model->clickRow(id(s), 0, 2);
  EXPECT_EQ(model->rename().renaming_id(), id(s));
  EXPECT_TRUE(thread_view(s)->renaming);
  model->rename().finishRename(QString::fromUtf8(" \u3000 "));
  EXPECT_EQ(s->title, "Old title");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].message, "Thread title cannot be empty");
  EXPECT_EQ(model->rename().renaming_id(), "");

  model->rename().startRename(id(s));
  model->rename().finishRename("  Old title ");
  EXPECT_FALSE(s->title_custom);
  model->rename().startRename(id(s));
  model->rename().cancelRename();
  model->rename().finishRename("ignored");  // no rename in progress
  EXPECT_EQ(s->title, "Old title");
  model->rename().startRename(id(s));
  model->rename().finishRename(QString::fromUtf8("New title\u00a0"));
  EXPECT_EQ(s->title, "New title");
  EXPECT_TRUE(s->title_custom);
  EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(Sidebar, SettleConfirmationEndsVisiblyAfterThreeSeconds) {
  confirm_settle = true;
  const auto p = project("app");
  Session* a = thread(p, "a", wall - 1000);
  Session* b = thread(p, "b", wall - 2000);
  model->setVisibleRange(0, 10);
  model->row_actions().settle(id(a));
  EXPECT_TRUE(thread_view(a)->armed);
  EXPECT_FALSE(a->settled);

  model->rows().reset_counts();
  advance(std::chrono::milliseconds(2900));
  model->tick();
  EXPECT_TRUE(thread_view(a)->armed);
  advance(std::chrono::milliseconds(200));
  model->tick();
  // The row stops offering "Confirm" by itself, so its button never says what it no longer does.
  EXPECT_FALSE(model->rows().rows()[0].as<ThreadRowView>().armed);
  model->row_actions().settle(id(a));
  EXPECT_FALSE(a->settled);  // re-armed only
  advance(std::chrono::milliseconds(1000));
  model->row_actions().settle(id(b));
  EXPECT_FALSE(thread_view(a)->armed);
  EXPECT_TRUE(thread_view(b)->armed);
  model->row_actions().settle(id(b));
  EXPECT_TRUE(b->settled);

  confirm_settle = false;
  model->row_actions().settle(id(a));
  EXPECT_TRUE(a->settled);
}

TEST_F(Sidebar, DropsPinUnpinAndSettleByMode) {
  confirm_unpin = true;
  const auto p = project("app");
  Session* s = thread(p, "snoozed settled");
  s->settled = true;
  s->snoozed_until = wall + 600'000;
  Session* pinned = thread(p, "pinned");
  pinned->pinned = true;
  Session* plain = thread(p, "plain");
  struct Case {
    Session* thread;
    int mode;
    bool changes;
  };
  const Case cases[] = {
      {s, 0, true}, {s, 1, true}, {s, 2, false}, {pinned, 0, false}, {pinned, 1, true},
      {plain, 0, true}, {plain, 1, false}, {plain, 2, true}, {plain, 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(model->drops().dropChanges(id(c.thread), c.mode), c.changes) << c.thread->title << c.mode;

  model->drops().dropThread(id(s), 0);
  EXPECT_FALSE(s->settled);
  EXPECT_FALSE(s->snoozed_until && *s->snoozed_until > wall);
  EXPECT_TRUE(s->pinned);

  model->drops().dropThread(id(pinned), 1);
  ASSERT_EQ(asked.size(), 1u);  // unpinning asks first
  EXPECT_TRUE(pinned->pinned);
  answers[0]();
  EXPECT_FALSE(pinned->pinned);

  model->drops().dropThread(id(plain), 2);
  EXPECT_TRUE(plain->settled);
  const auto settled_at = plain->settled_at;
  advance(std::chrono::milliseconds(5000));
  model->drops().dropThread(id(plain), 2);
  EXPECT_EQ(plain->settled_at, settled_at);
}

TEST_F(Sidebar, OneThreadsChangeTouchesOneRow) {
  const auto p = project("app");
  std::vector<Session*> t;
  for (int i = 0; i < 50; ++i) t.push_back(thread(p, "t" + std::to_string(i), wall - 1000 * std::uint64_t(i + 1)));
  model->rebuild();
  model->rows().reset_counts();
  t[20]->title = "renamed";
  t[20]->notify();
  model->rebuild();
  const auto& c = model->rows().counts();
  EXPECT_EQ(c.changed, 1u);
  EXPECT_EQ(c.inserted + c.removed + c.moved + c.reset, 0u);
  EXPECT_EQ(thread_view(t[20])->title, "renamed");

  // A newer message moves the row to the top: one move and one change, nothing rebuilt.
  model->rows().reset_counts();
  t[30]->updated = wall;
  t[30]->notify();
  model->rebuild();
  EXPECT_EQ(c.moved, 1u);
  EXPECT_EQ(c.inserted + c.removed + c.reset, 0u);
  EXPECT_EQ(model->rows().rows()[0].thread, t[30]);

  // The tick redraws only the rows in sight.
  model->setVisibleRange(0, 4);
  advance(std::chrono::milliseconds(120'000));
  model->rows().reset_counts();
  model->tick();
  EXPECT_EQ(c.changed, 5u);
}

// The list follows the settings its rows are made from, through the workspace's relay of the
// settings service: the theme's keys rebuild nothing, a key of its own rebuilds it once.
TEST_F(Sidebar, OnlyTheSettingsOfItsRowsRebuildTheList) {
  settings_store::reset_for_tests();
  const auto p = project("app");
  for (int i = 0; i < 5; ++i) thread(p, "t" + std::to_string(i), wall - 1000 * std::uint64_t(i + 1));
  settings::SettingsService service(jobs);
  QObject::connect(&service, &settings::SettingsService::changed, ws.get(), &Workspace::settings_changed);
  // Waits for what is posted to arrive and for the frame's rebuild it asked for, if any, to have run.
  auto rebuilt = [&] {
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([&] { return !model->rebuild_pending(); }, 5000);
  };
  jobs.wait_idle();  // the new threads' jobs and their deliveries
  ASSERT_TRUE(rebuilt());
  model->rebuild();  // what the new threads asked for, done before counting (not left to a late timer)
  model->rows().reset_counts();
  const auto& c = model->rows().counts();

  service.update([](Settings& s) {
    s.theme_mode = ThemeMode::Dark;
    s.dark_theme = "dracula";
  });
  service.update([](Settings& s) { s.show_costs = !s.show_costs; });
  ASSERT_TRUE(rebuilt());  // none was asked for, or it ran
  EXPECT_EQ(c.applied, 0u) << "a theme change rebuilt the sidebar";
  EXPECT_EQ(c.changed + c.inserted + c.removed + c.moved + c.reset, 0u);

  compact = true;  // what the sidebar reads of compact_threads
  service.update([](Settings& s) { s.compact_threads = true; });
  service.update([](Settings& s) { s.thread_order = ThreadOrder::Created; });
  ASSERT_TRUE(rebuilt());
  EXPECT_EQ(c.applied, 1u) << "two changes of its keys within a frame: one rebuild";
  EXPECT_EQ(c.changed, 5u) << "every row made compact";
  jobs.wait_idle();
  settings_store::reset_for_tests();
}

TEST_F(Sidebar, RowsShowStatusAgeBranchAndHints) {
  const auto p = project("app");
  Session* idle = thread(p, "idle", wall - 120'000);
  Session* working = thread(p, "working", wall - 1000);
  working->status = SessionStatus::Working;
  working->turn_started = clock - std::chrono::seconds(59);
  working->worktree = Worktree{"/tmp/wt/feature", std::string(40, 'f'), "/tmp/repo"};
  Session* failed = thread(p, "failed", wall - 2000);
  failed->items.push_back(TimelineItem{item::Notice{"boom", true}});
  failed->unread = true;
  failed->pull_request = PullRequest{7, "file:///etc/passwd", "MERGED"};
  ws->focus_thread(p, idle);
  model->set_shortcut_hints(true);

  const auto* r = thread_view(working);
  EXPECT_TRUE(r->badge);
  EXPECT_EQ(r->status_label, "Working 59s");
  EXPECT_EQ(r->branch.size(), 32);
  EXPECT_TRUE(r->worktree_marker);
  EXPECT_FALSE(r->snooze_offered);
  EXPECT_EQ(r->place, 0);
  EXPECT_EQ(r->hint, "Ctrl+1");  // the hints are up
  EXPECT_EQ(thread_view(failed)->status, kFailed);
  EXPECT_EQ(thread_view(idle)->trailing, "1m");  // the later of created and the last message
  EXPECT_FALSE(thread_view(idle)->badge);
  EXPECT_EQ(thread_view(idle)->machine, "devbox");

  model->setVisibleRange(0, 10);
  advance(std::chrono::milliseconds(2000));
  model->tick();
  EXPECT_EQ(model->rows().rows()[0].as<ThreadRowView>().status_label, "Working 1m");

  // A pull request whose address is no web address never reaches the opener.
  model->row_actions().openPullRequest(id(failed));
  failed->pull_request->url = "https://forge.example/o/r/pull/7";
  model->row_actions().openPullRequest(id(failed));
  EXPECT_EQ(opened, std::vector<std::string>{"https://forge.example/o/r/pull/7"});
  EXPECT_EQ(model->hover().hoverFacts(id(failed)).trouble, "Error occurred");
}

// A row's status follows its thread's items through the thread's own updates (items added, and
// items changed in place as the agent's events change them), also while other threads change.
TEST_F(Sidebar, AStatusFollowsItsThreadsItemsAsTheyChange) {
  const auto p = project("app");
  Session* t = thread(p, "asks");
  Session* other = thread(p, "other");
  ws->focus_thread(p, other);
  auto tool = [&]() -> item::Tool& { return *t->items[1].as<item::Tool>(); };
  struct Step {
    const char* what;
    std::function<void()> change;
    int status;
  };
  const Step steps[] = {
      {"at rest", [] {}, kNoStatus},
      {"a tool asks for permission",
       [&] {
         item::Tool call;
         call.name = "Bash";
         call.permission = PermissionRequest{"r1", {}, {}, PermissionState::Pending};
         t->items.push_back(TimelineItem{std::move(call)});
       },
       kApproval},
      {"its questions make it an input", [&] { tool().questions = QuestionSet{}; t->touch(1); }, kInput},
      {"answered in place",
       [&] {
         tool().permission->permission = PermissionState::Allowed;
         t->touch(1);
       },
       kNoStatus},
      {"an error notice", [&] { t->push_notice("boom", true); }, kFailed},
      {"a user message after it", [&] { t->items.push_back(TimelineItem{item::User{"again", {}, wall}}); }, kNoStatus},
      {"an open question", [&] { t->items.push_back(TimelineItem{item::Question{"Which?", std::nullopt, {"A"}, false, std::nullopt, "q"}}); }, kInput},
      {"the question answered in place",
       [&] {
         t->items.back().as<item::Question>()->answer = "A";
         t->touch(t->items.size() - 1);
       },
       kNoStatus},
  };
  for (const Step& step : steps) {
    step.change();
    t->notify();
    other->title += "!";  // another thread's change rebuilds the list too
    other->notify();
    const ThreadRowView* r = thread_view(t);
    ASSERT_TRUE(r) << step.what;
    EXPECT_EQ(r->status, step.status) << step.what;
  }
}

// A running subagent's row sits under its thread until its call ends in place.
TEST_F(Sidebar, ASubagentRowGoesWhenItsCallEnds) {
  const auto p = project("app");
  Session* t = thread(p, "parent");
  item::Tool call;
  call.id = "c1";
  call.name = "Task";
  call.state = ToolState::Running;
  call.subagent = SubagentProgress{};
  call.subagent->started = wall;
  t->items.push_back(TimelineItem{std::move(call)});
  t->notify();
  auto subagents = [&] {
    model->rebuild();
    return std::count_if(model->rows().rows().begin(), model->rows().rows().end(),
                         [](const SidebarRow& r) { return r.kind == RowKind::Subagent; });
  };
  EXPECT_EQ(subagents(), 1);
  t->items.back().as<item::Tool>()->state = ToolState::Done;
  t->touch(t->items.size() - 1);
  t->notify();
  EXPECT_EQ(subagents(), 0);
}

// A woke thread whose last turn failed: the full row tells the failure, a compact row (ordinary
// or settled) the Woke mark, and the Snoozed shelf its countdown.
TEST_F(Sidebar, WokeMarkByRowForm) {
  const auto p = project("app");
  Session* s = thread(p, "woke and failed");
  s->woke = true;
  s->items.push_back(TimelineItem{item::Notice{"boom", true}});
  struct Case {
    bool compact, settled, snoozed;
    int status;
    const char* label;  // empty: the trailing text instead of a badge
  };
  const Case cases[] = {
      {false, false, false, kFailed, "Failed"},
      {true, false, false, kWoke, "Woke"},
      {true, true, false, kWoke, "Woke"},
      {true, false, true, kFailed, ""},
  };
  model->state().settled_expanded = model->state().snoozed_expanded = true;
  for (const Case& c : cases) {
    compact = c.compact;
    s->settled = c.settled;
    s->snoozed_until = c.snoozed ? std::optional<std::uint64_t>(wall + 120'000) : std::nullopt;
    const ThreadRowView* r = thread_view(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->badge, *c.label != 0) << c.label;
    if (*c.label) {
      EXPECT_EQ(r->status, c.status) << c.label;
      EXPECT_EQ(r->status_label, c.label);
    } else {
      EXPECT_EQ(r->trailing, "2m");
    }
  }
}

TEST_F(Sidebar, KeysStepThroughTheOrderAndOptionsWriteSettings) {
  const auto p = project("app");
  Session* a = thread(p, "a", wall - 1000);
  Session* b = thread(p, "b", wall - 2000);
  ws->focus_thread(p, a);
  model->selectAdjacent(1);
  EXPECT_EQ(ws->active(), b);
  model->selectAdjacent(1);
  EXPECT_EQ(ws->active(), a);  // wraps
  model->openByPlace(1);
  EXPECT_EQ(ws->active(), b);

  auto menu = model->options().optionsMenu();
  ASSERT_EQ(menu.size(), 11);
  EXPECT_TRUE(menu[2].checked);  // "Created at" for projects
  model->options().chooseOption(7);
  EXPECT_EQ(order.thread_order, ThreadOrder::Created);
  order.visible_threads = 40;
  EXPECT_EQ(model->options().optionsMenu()[10].value, "40");
  model->options().stepVisibleThreads(-1);
  EXPECT_EQ(order.visible_threads, 15u);

  auto presets = model->row_actions().snoozeMenu(id(a));
  ASSERT_FALSE(presets.presets.isEmpty());
  EXPECT_EQ(presets.presets[0].label, "In 1 hour");
  EXPECT_EQ(presets.custom, QString::fromUtf8("Custom\u2026"));
  model->row_actions().snooze(id(a), 0);
  EXPECT_EQ(a->snoozed_until, wall + 3'600'000);
  EXPECT_EQ(model->sections().snoozed.size(), 1u);
}

}  // namespace
}  // namespace qc::sidebar::test

namespace qc::sidebar::test {
namespace {

TEST_F(Sidebar, DraftRowsPreviewAndDiscard) {
  const auto p = project("app");
  Session* text = fresh(p);
  drafts[text] = {"\n\n  third line \nmore", 0};
  Session* files = fresh(p);
  drafts[files] = {"", 1};
  files->created = text->created + 1;
  Session* started = thread(p, "started");
  drafts[started] = {"unsent words", 0};
  ws->focus_thread(p, text);

  EXPECT_EQ(view<DraftRowView>("draft:" + id(files))->text, "1 attachment");
  EXPECT_EQ(view<DraftRowView>("draft:" + id(text))->text, "third line");
  EXPECT_TRUE(view<DraftRowView>("draft:" + id(text))->selected);
  EXPECT_EQ(keys()[2], "divider");
  EXPECT_TRUE(thread_view(started)->unsent_draft);
  model->row_actions().discardUnsent(id(started));
  EXPECT_FALSE(thread_view(started)->unsent_draft);
  EXPECT_TRUE(ws->project_of(started));

  // Discarding the active draft starts a new thread in its project.
  const auto before = ws->threads().size();
  model->row_actions().discardDraft(id(text));
  EXPECT_FALSE(row("draft:" + id(text)));
  EXPECT_EQ(ws->threads().size(), before);  // one gone, one new
  ASSERT_TRUE(ws->active());
  EXPECT_NE(ws->active(), text);
}

}  // namespace
}  // namespace qc::sidebar::test

namespace qc::sidebar::test {
namespace {

TEST_F(Sidebar, HoverFactsNameTheModelMachineAndTrouble) {
  const auto p = project("app");
  Session* pi = thread(p, "pi thread");
  pi->provider = Provider::Pi;
  pi->model = "local/llama";
  Session* limited = thread(p, "limited");
  limited->limit_resets = wall + 60'000;
  Session* plain = thread(p, "plain");

  pi->instance = "pi";

  // The model's line names the thread's instance: two accounts of one agent read apart.
  settings_store::reset_for_tests();
  settings::SettingsService service(jobs);
  service.update([](Settings& s) {
    ProviderInstance work;
    work.id = "work";
    work.kind = Provider::Claude;
    work.name = "  Claude Work ";
    s.providers.push_back(work);
  });
  struct Case {
    std::string instance;
    const char* want;
  };
  for (const Case& c : std::vector<Case>{{"work", "claude-sonnet · Claude Work"},
                                         {"claude", "claude-sonnet · Claude"},
                                         {"removed-since", "claude-sonnet · Claude"}}) {
    Session* t = thread(p, "on " + c.instance);
    t->instance = c.instance;
    t->model = "claude-sonnet";
    EXPECT_EQ(model->hover().hoverFacts(id(t)).model.toStdString(), c.want) << c.instance;
  }

  auto facts = model->hover().hoverFacts(id(pi));
  EXPECT_EQ(facts.model, QString::fromUtf8("local/llama · Pi"));
  EXPECT_TRUE(facts.model_shown);
  EXPECT_EQ(facts.environment, "devbox");
  EXPECT_EQ(facts.environment_icon, "icons/laptop.svg");
  EXPECT_FALSE(facts.remote);
  EXPECT_FALSE(facts.trouble_shown);
  facts = model->hover().hoverFacts(id(limited));
  EXPECT_EQ(facts.trouble, "Usage limit reached");
  EXPECT_EQ(facts.trouble_tone, tone(u"warning_text"));
  facts = model->hover().hoverFacts(id(plain));
  EXPECT_FALSE(facts.model_shown);
  EXPECT_FALSE(facts.branch_shown);
  // A right press hides the card over that row until the pointer leaves it.
  model->hover().rightPressed(id(plain));
  EXPECT_EQ(model->hover().context_menu_id(), id(plain));
  model->hover().pointerLeft(id(pi));
  EXPECT_EQ(model->hover().context_menu_id(), id(plain));
  model->hover().pointerLeft(id(plain));
  EXPECT_EQ(model->hover().context_menu_id(), "");
  jobs.wait_idle();
  settings_store::reset_for_tests();
}

}  // namespace
}  // namespace qc::sidebar::test
