// A restored thread's items stay in its file until something needs them: the lists answer from
// the summary as they would from the items, an untouched file is never rewritten, and a thread
// changed before its items were read is saved whole.
#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <future>
#include <optional>

#include "support/file_text.h"
#include "workspace_fixture.h"

#include "workspace/thread_status.h"
#include "workspace/workspace_saving.h"
#include "workspace/workspace_thread_actions.h"

using namespace qc;
using namespace qc::test;

namespace {

SavedItem user(std::string text, std::vector<std::string> attachments = {}) {
  return {SavedItem::User{std::move(text), std::move(attachments), 1500}};
}
SavedItem answer(std::string text) { return {SavedItem::Assistant{std::move(text)}}; }
SavedItem notice(bool error) { return {SavedItem::Notice{error, error ? "It failed." : "Note."}}; }
SavedItem turn_end() { return {SavedItem::TurnEnd{1200, 0.01, 3}}; }
SavedItem tool(std::string name, std::string result) {
  SavedItem::Tool t;
  t.id = "call-" + name;
  t.name = std::move(name);
  t.input = json::Value{{"file_path", "/src/a.cpp"}};
  t.result = std::move(result);
  t.state = "done";
  return {t};
}

struct Ino {
  ino_t ino = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const Ino&) const = default;
};
Ino inode(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  return {st.st_ino, std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

class ItemsOnDisk : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  void SetUp() override { std::filesystem::create_directories(project); }

  SavedThread thread(const std::string& id, std::vector<SavedItem> items) {
    SavedThread t = thread_record(id, project.string(), 0);
    t.items = std::move(items);
    return t;
  }
  std::filesystem::path file(const std::string& id) { return threads_dir / (id + ".json"); }
  void quit(std::unique_ptr<Workspace>& w) {
    w->quit();
    jobs.wait_idle();
    w.reset();
    jobs.wait_idle();
  }
};

// What the status, the filters and the housekeeping read of a thread, as one comparable line.
std::string facts(Session& s) {
  return std::to_string(status_code(s)) + " first " + std::to_string(s.has_first_message()) + " items " +
         std::to_string(s.has_items()) + " draft " + std::to_string(is_unstarted_draft(s));
}

TEST_F(ItemsOnDisk, TheListsSeeFromTheSummaryWhatTheItemsWouldShow) {
  const std::string delegate = "mcp__quorline_code__delegate_task";
  struct Case {
    const char* name;
    std::vector<SavedItem> items;
  };
  const std::vector<Case> cases = {
      {"finished", {user("Fix it"), answer("Done."), turn_end()}},
      {"no turn end yet", {user("Fix it"), answer("Working on it")}},
      {"failed last turn", {user("Fix it"), turn_end(), user("Again"), notice(true), turn_end()}},
      {"failure before the last message", {user("Fix it"), notice(true), turn_end(), user("Again"), turn_end()}},
      {"plain notice", {user("Fix it"), notice(false), turn_end()}},
      {"blank message with a file", {user("  \n", {"shot.png"}), turn_end()}},
      {"blank message only", {user(" \t"), answer("Hello"), turn_end()}},
      {"only an answer", {answer("Hello")}},
      {"no items", {}},
      {"tools and a delegation", {user("Split it"), tool("Read", std::string(3000, 'r')),
                                  tool(delegate, R"({"childThreadId":"elsewhere","status":"started"})"), turn_end()}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) write_thread(thread("t" + std::to_string(i), cases[i].items));
  auto w = start(project.string());  // a new draft there: none of the saved threads is opened
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Session* s = w->find_thread("t" + std::to_string(i));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->items_loaded());
    EXPECT_TRUE(s->items.empty());
    const std::string before = facts(*s);
    ASSERT_TRUE(s->ensure_items());
    EXPECT_TRUE(s->items_loaded());
    EXPECT_EQ(s->items.size(), cases[i].items.size());
    EXPECT_EQ(facts(*s), before);
  }
  quit(w);
}

TEST_F(ItemsOnDisk, AThreadOpenedAfterStartUpShowsEveryItemAsAWholeReadWould) {
  std::vector<SavedItem> items;
  for (int turn = 0; turn < 50; ++turn) {
    items.push_back(user("Question " + std::to_string(turn) + " \xE2\x9C\x93"));
    items.push_back(answer(std::string(2000, char('a' + turn % 26))));
    items.push_back(tool("Bash", "exit 0\n"));
    items.push_back(notice(turn % 7 == 0));
    items.push_back(turn_end());
  }
  const SavedThread saved = thread("t-long", items);
  write_thread(saved);
  write_thread(thread("t-other", {user("hi"), turn_end()}));
  const auto whole = Session::restore(saved, {});

  auto w = start(project.string());
  Session* s = w->find_thread("t-long");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->items_loaded());
  w->focus_thread(*w->project_of(s), s);
  // Read on the jobs: nothing of it is in until their answer.
  EXPECT_TRUE(s->items_loading());
  EXPECT_TRUE(s->items.empty());
  jobs.wait_idle();
  EXPECT_FALSE(s->items_loading());
  ASSERT_TRUE(s->items_loaded());
  ASSERT_EQ(s->items.size(), whole->items.size());
  for (std::size_t i = 0; i < s->items.size(); ++i)
    EXPECT_EQ(item_to_saved(s->items[i]).serialize(), item_to_saved(whole->items[i]).serialize()) << i;
  EXPECT_FALSE(w->find_thread("t-other")->items_loaded());
  // Only reading the thread changes nothing of it: nothing is written for it.
  EXPECT_FALSE(w->saving().is_dirty(s));
  quit(w);
}

TEST_F(ItemsOnDisk, AThreadNeverOpenedKeepsItsFileByteForByte) {
  // Written by hand with members out of the writer's order and spaces: any rewrite would show.
  std::string text = *thread("t-kept", {user("Keep me"), answer("Kept."), turn_end()}).serialize().bytes;
  text.insert(1, "\n  \"extra\": [1, 2, {\"a\": null}],  ");
  std::filesystem::create_directories(threads_dir);
  write_text(file("t-kept"), text);
  write_thread(thread("t-open", {user("Open me"), turn_end()}));
  const Ino before = inode(file("t-kept"));

  AppState state;
  state.projects.push_back({project, "p", 1});
  state.active = "t-open";
  write_state(state);
  auto w = start();
  ASSERT_EQ(w->active(), w->find_thread("t-open"));
  EXPECT_TRUE(w->active()->items_loaded());
  EXPECT_FALSE(w->find_thread("t-kept")->items_loaded());
  w->active()->title = "Opened";
  w->active()->notify();
  quit(w);

  EXPECT_EQ(read_text(file("t-kept")), text);
  EXPECT_EQ(inode(file("t-kept")), before);
  EXPECT_NE(read_text(file("t-open")).find("\"Opened\""), std::string::npos);
}

TEST_F(ItemsOnDisk, AThreadChangedBeforeItsItemsWereReadIsSavedWhole) {
  struct Case {
    const char* name;
    std::function<void(Workspace&, Session*)> change;
    std::function<bool(const SavedThread&)> changed;
  };
  const std::vector<Case> cases = {
      {"renamed", [](Workspace& w, Session* s) { w.thread_actions().rename_thread(s, "A new name"); },
       [](const SavedThread& t) { return t.title == "A new name" && t.title_custom; }},
      {"pinned", [](Workspace& w, Session* s) { w.thread_actions().pin_thread(s); },
       [](const SavedThread& t) { return t.pinned; }},
      {"archived", [](Workspace& w, Session* s) { w.thread_actions().archive_thread(s); },
       [](const SavedThread& t) { return t.archived; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(threads_dir);
    std::vector<SavedItem> items;
    for (int i = 0; i < 40; ++i) {
      items.push_back(user("Message " + std::to_string(i)));
      items.push_back(answer("Answer " + std::to_string(i)));
      items.push_back(turn_end());
    }
    const SavedThread saved = thread("t-change", items);
    write_thread(saved);
    auto w = start(project.string());
    Session* s = w->find_thread("t-change");
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->items_loaded());
    const std::string before = read_text(file("t-change"));
    c.change(*w, s);
    // Saved at the tick as well as at the quit: the tick's write is the one looked at first.
    // The tick starts reading the items on the jobs and writes nothing yet; the thread is
    // written once they are in.
    w->saving().save_changed();
    EXPECT_TRUE(s->items_loading());
    EXPECT_EQ(read_text(file("t-change")), before);
    jobs.wait_idle();
    EXPECT_TRUE(s->items_loaded());
    EXPECT_FALSE(w->saving().is_dirty(s));
    auto on_disk = SavedThread::parse(read_text(file("t-change")));
    ASSERT_TRUE(on_disk) << on_disk.error;
    EXPECT_TRUE(c.changed(*on_disk.value));
    EXPECT_EQ(on_disk.value->items, saved.items);
    quit(w);
    on_disk = SavedThread::parse(read_text(file("t-change")));
    ASSERT_TRUE(on_disk) << on_disk.error;
    EXPECT_TRUE(c.changed(*on_disk.value));
    EXPECT_EQ(on_disk.value->items, saved.items);
  }
}

TEST_F(ItemsOnDisk, ABrokenItemFoundWhenTheThreadOpensIsReportedAndTheFileKept) {
  // The record and the items' outline are sound; one item's text is a number.
  std::string text = *thread("t-broken", {user("First"), answer("Second"), turn_end()}).serialize().bytes;
  const std::string good = R"("text":"Second")";
  const auto at = text.find(good);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, good.size(), R"("text":42)");
  std::filesystem::create_directories(threads_dir);
  write_text(file("t-broken"), text);

  ::testing::internal::CaptureStderr();
  auto w = start(project.string());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("skipping"), std::string::npos) << err;
  Session* s = w->find_thread("t-broken");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->has_items());

  ::testing::internal::CaptureStderr();
  w->focus_thread(*w->project_of(s), s);
  jobs.wait_idle();
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("quorline-code: skipping " + file("t-broken").string() + ": "), std::string::npos) << err;
  // As a file broken from the start: the thread holds nothing and leaves the lists.
  EXPECT_TRUE(s->items_loaded());
  EXPECT_TRUE(s->items.empty());
  EXPECT_FALSE(s->has_items());
  EXPECT_TRUE(is_unstarted_draft(*s));
  s->title = "Touched";
  s->notify();
  quit(w);
  EXPECT_EQ(read_text(file("t-broken")), text);
}

}  // namespace

namespace {

TEST_F(ItemsOnDisk, AFileThatCannotBeReadNowKeepsTheThreadWaitingUntilItCan) {
  std::vector<SavedItem> items = {user("Keep"), answer("these"), turn_end()};
  const SavedThread saved = thread("t-locked", items);
  write_thread(saved);
  auto w = start(project.string());
  Session* s = w->find_thread("t-locked");
  ASSERT_NE(s, nullptr);
  // A folder in the file's place: no reader, root included, can read it as a file.
  const auto aside = root.path() / "aside.json";
  std::filesystem::rename(file("t-locked"), aside);
  std::filesystem::create_directory(file("t-locked"));
  w->thread_actions().rename_thread(s, "Renamed while locked");
  w->saving().save_changed();
  jobs.wait_idle();
  EXPECT_FALSE(s->items_loaded());
  EXPECT_TRUE(s->has_items());
  EXPECT_TRUE(w->saving().is_dirty(s));

  std::filesystem::remove(file("t-locked"));
  std::filesystem::rename(aside, file("t-locked"));
  quit(w);
  auto on_disk = SavedThread::parse(read_text(file("t-locked")));
  ASSERT_TRUE(on_disk) << on_disk.error;
  EXPECT_EQ(on_disk.value->title, "Renamed while locked");
  EXPECT_EQ(on_disk.value->items, saved.items);
}

}  // namespace

namespace {

// Files written by hand or by another version: members in any order, spaces anywhere. Each is
// read by its summary at start-up and gives the items a whole read gives.
TEST_F(ItemsOnDisk, AnyLayoutOfTheRecordIsReadByItsSummary) {
  const SavedThread saved = thread("t-layout", {user("One"), answer("Two [with] brackets ]"), tool("Read", "x]"),
                                                notice(true), turn_end()});
  const json::Value record = *json::read(*saved.serialize().bytes).value;
  auto moved = [&](bool items_first) {
    json::Value out = json::Value::object();
    if (items_first) out["items"] = record["items"];
    for (const auto& [key, value] : record.items())
      if (key != "items") out[key] = value;
    if (!items_first) out["items"] = record["items"];
    return out;
  };
  const std::vector<std::pair<const char*, std::string>> layouts = {
      {"compact", *saved.serialize().bytes},
      {"indented", record.dump(2)},
      {"items last", moved(false).dump(1, '\t') + "\n\n"},
      {"items first", " " + moved(true).dump()},
  };
  const auto whole = Session::restore(saved, {});
  for (const auto& [name, text] : layouts) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(threads_dir);
    std::filesystem::create_directories(threads_dir);
    write_text(file("t-layout"), text);
    auto w = start(project.string());
    Session* s = w->find_thread("t-layout");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->items_loaded());
    EXPECT_EQ(s->title, saved.title);
    ASSERT_TRUE(s->ensure_items());
    ASSERT_EQ(s->items.size(), whole->items.size());
    for (std::size_t i = 0; i < s->items.size(); ++i)
      EXPECT_EQ(item_to_saved(s->items[i]).serialize(), item_to_saved(whole->items[i]).serialize()) << i;
    quit(w);
    EXPECT_EQ(read_text(file("t-layout")), text);
  }
}

}  // namespace

namespace {

// A thread of many turns, some megabytes: long enough to read that the window would stall.
std::vector<SavedItem> long_thread(int turns) {
  std::vector<SavedItem> items;
  items.reserve(std::size_t(turns) * 4);
  for (int turn = 0; turn < turns; ++turn) {
    items.push_back(user("Question " + std::to_string(turn)));
    items.push_back(answer("Answer " + std::to_string(turn) + " " + std::string(300, char('a' + turn % 26))));
    items.push_back(tool("Read", "line\n" + std::to_string(turn)));
    items.push_back(turn_end());
  }
  return items;
}

// The pool's threads held until released, so a job asked for meanwhile stays queued.
struct BusyPool {
  std::promise<void> release;
  explicit BusyPool(jobs::Jobs& jobs) {
    std::shared_future<void> go = release.get_future().share();
    for (int i = 0; i < 8; ++i) jobs.run([go] { go.wait(); });  // at least the pool's width
  }
  void let_go() { release.set_value(); }
};

TEST_F(ItemsOnDisk, ALongThreadOpensWhileTheEventLoopKeepsTurning) {
  const SavedThread saved = thread("t-big", long_thread(20000));
  write_thread(saved);
  auto w = start(project.string());
  Session* s = w->find_thread("t-big");
  ASSERT_NE(s, nullptr);
  int turns = 0;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
  ticker.start();
  int loading_signals = 0;
  QObject::connect(s, &Session::items_loading_changed, [&] { ++loading_signals; });

  w->focus_thread(*w->project_of(s), s);
  EXPECT_EQ(w->active(), s);
  ASSERT_TRUE(s->items_loading());
  EXPECT_TRUE(s->items.empty());
  EXPECT_TRUE(s->has_items());  // still a thread with a conversation, not a draft
  QElapsedTimer bound;
  bound.start();
  while (s->items_loading() && bound.elapsed() < 120000) QCoreApplication::processEvents();
  ASSERT_FALSE(s->items_loading());
  // The window's loop ran all along: it would not have turned once had the read held it.
  EXPECT_GE(turns, 2);
  EXPECT_EQ(loading_signals, 2);
  ASSERT_TRUE(s->items_loaded());
  ASSERT_EQ(s->items.size(), saved.items.size());
  EXPECT_EQ(item_to_saved(s->items.back()).serialize(), saved.items.back().serialize());
  EXPECT_FALSE(w->saving().is_dirty(s));
  quit(w);
}

TEST_F(ItemsOnDisk, AMessageSentWhileTheItemsLoadComesAfterThemAndIsSaved) {
  const SavedThread saved = thread("t-send", long_thread(3000));
  for (bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "the read not started yet" : "the read under way");
    std::filesystem::remove_all(app_dir);  // the last run's state would open the thread at start
    write_thread(saved);
    auto w = start(project.string());
    Session* s = w->find_thread("t-send");
    ASSERT_NE(s, nullptr);
    std::optional<BusyPool> busy;
    if (queued) busy.emplace(jobs);
    w->focus_thread(*w->project_of(s), s);
    ASSERT_TRUE(s->items_loading());
    s->submit("Sent while loading", {});
    if (busy) busy->let_go();
    // The send took the read (or made it); the job's late answer adds nothing.
    EXPECT_FALSE(s->items_loading());
    ASSERT_GT(s->items.size(), saved.items.size());
    const auto* sent = s->items[saved.items.size()].as<item::User>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->text, "Sent while loading");
    const std::size_t after_send = s->items.size();
    jobs.wait_idle();
    EXPECT_EQ(s->items.size(), after_send);
    quit(w);
    auto on_disk = SavedThread::parse(read_text(file("t-send")));
    ASSERT_TRUE(on_disk) << on_disk.error;
    ASSERT_GT(on_disk.value->items.size(), saved.items.size());
    EXPECT_EQ(std::vector<SavedItem>(on_disk.value->items.begin(), on_disk.value->items.begin() + saved.items.size()),
              saved.items);
    const auto* kept = std::get_if<SavedItem::User>(&on_disk.value->items[saved.items.size()].kind);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->text, "Sent while loading");
  }
}

TEST_F(ItemsOnDisk, AQuitWhileItemsLoadSavesAChangedThreadWholeAndLeavesTheOtherFile) {
  const SavedThread changed = thread("t-changed", long_thread(3000));
  const SavedThread untouched = thread("t-untouched", long_thread(3000));
  write_thread(changed);
  write_thread(untouched);
  const std::string untouched_text = read_text(file("t-untouched"));
  const Ino untouched_ino = inode(file("t-untouched"));
  auto w = start(project.string());
  Session* a = w->find_thread("t-changed");
  Session* b = w->find_thread("t-untouched");
  ASSERT_TRUE(a && b);
  // Both reads asked for, one thread changed, and the quit at once: the changed one is saved
  // with every item, the other not at all.
  w->focus_thread(*w->project_of(b), b);
  w->focus_thread(*w->project_of(a), a);
  EXPECT_NE(w->find_thread("t-untouched"), nullptr) << "a thread still loading is no empty draft";
  w->thread_actions().rename_thread(a, "Renamed while loading");
  ASSERT_TRUE(a->items_loading());
  quit(w);
  auto on_disk = SavedThread::parse(read_text(file("t-changed")));
  ASSERT_TRUE(on_disk) << on_disk.error;
  EXPECT_EQ(on_disk.value->title, "Renamed while loading");
  EXPECT_EQ(on_disk.value->items, changed.items);
  EXPECT_EQ(read_text(file("t-untouched")), untouched_text);
  EXPECT_EQ(inode(file("t-untouched")), untouched_ino);
}

}  // namespace
