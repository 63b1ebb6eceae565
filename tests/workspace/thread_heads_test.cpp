// The threads' heads kept between runs: a start from them gives exactly the start from the
// files, whatever happened to the files or to the kept heads meanwhile.
#include "workspace_fixture.h"

#include <fstream>
#include <limits>

#include "store/file_stamp.h"
#include "timeline/timeline_item.h"
#include "workspace/saved_workspace.h"
#include "workspace/thread_head.h"
#include "workspace/thread_heads.h"
#include "workspace/workspace_saving.h"

using namespace qc;
using namespace qc::test;

namespace {

SavedItem user_item(std::string text, std::vector<std::string> attachments = {}) {
  return {SavedItem::User{std::move(text), std::move(attachments), 1500}};
}

class ThreadHeadsTest : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  std::filesystem::path cache = app_dir / "thread-heads.json";
  std::filesystem::file_time_type old_time;

  void SetUp() override { write_files(); }

  // Every kind of item the summary looks at, in one thread: a blank message with an attachment,
  // a delegation, a turn's end and an error after the last message.
  SavedThread rich_thread() {
    SavedThread t = thread_record("t-rich", project.string(), 0);
    t.items.push_back(user_item("  ", {"shot.png"}));
    t.items.push_back({SavedItem::Assistant{"on it"}});
    SavedItem::Tool call;
    call.id = "call-1";
    call.name = "mcp__quorline_code__delegate_task";
    call.input = json::Value::object();
    call.result = R"({"childThreadId":"t-child","status":"started"})";
    call.state = "done";
    t.items.push_back({call});
    t.items.push_back({SavedItem::TurnEnd{1200, 0.5, 1600}});
    t.items.push_back(user_item("again"));
    t.items.push_back({SavedItem::Notice{true, "the agent stopped"}});
    t.pinned = true;
    t.context_tokens = 4200;
    return t;
  }

  void write_files() {
    std::error_code ignored;
    std::filesystem::remove_all(threads_dir, ignored);
    std::filesystem::remove(cache, ignored);
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "P", 1});
    state.active = "t-active";
    write_state(state);
    write_thread(rich_thread());
    write_thread(thread_record("t-child", project.string(), 2));
    write_thread(thread_record("t-quiet", project.string(), 3));
    write_thread(thread_record("t-active", project.string(), 2));
    SavedThread working = thread_record("t-working", project.string(), 1);
    working.working = true;
    write_thread(working);
    write_text(threads_dir / "broken.json", "{\"id\": \"t-broken\",");
    // Written a minute ago: the kept heads saved now are newer than every file.
    old_time = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const auto& entry : std::filesystem::directory_iterator(threads_dir))
      std::filesystem::last_write_time(entry.path(), old_time);
  }

  static SavedWorkspace read() {
    ::testing::internal::CaptureStderr();  // the broken file's line
    SavedWorkspace saved = read_saved_workspace();
    ::testing::internal::GetCapturedStderr();
    return saved;
  }

  // What reading every file gives, with the kept heads out of the way.
  SavedWorkspace read_files() {
    const auto aside = cache.string() + ".aside";
    std::error_code missing;
    std::filesystem::rename(cache, aside, missing);
    SavedWorkspace saved = read();
    EXPECT_EQ(saved.heads_taken, 0u);
    if (!missing) std::filesystem::rename(aside, cache);
    return saved;
  }

  // A first start's reading, its heads kept for the next.
  void keep_heads() {
    SavedWorkspace first = read();
    EXPECT_TRUE(first.heads_changed);
    ASSERT_TRUE(first.heads.save());
  }

  void rewrite(const SavedThread& t, bool in_place) {
    auto bytes = t.serialize();
    ASSERT_TRUE(bytes);
    const auto path = threads_dir / (t.id + ".json");
    if (in_place) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << *bytes.bytes;
    } else {
      write_text(threads_dir / "swap.tmp", *bytes.bytes);
      std::filesystem::rename(threads_dir / "swap.tmp", path);
    }
  }
};

void expect_same(const SavedWorkspace& got, const SavedWorkspace& want) {
  EXPECT_EQ(got.state, want.state);
  ASSERT_EQ(got.threads.size(), want.threads.size());
  for (std::size_t i = 0; i < got.threads.size(); ++i) {
    const RestoredThread& a = got.threads[i];
    const RestoredThread& b = want.threads[i];
    SCOPED_TRACE(b.record.id);
    EXPECT_EQ(a.record, b.record);
    EXPECT_EQ(a.on_disk, b.on_disk);
    EXPECT_EQ(a.delegations, b.delegations);
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t j = 0; j < a.items.size(); ++j) EXPECT_EQ(item_to_saved(a.items[j]), item_to_saved(b.items[j]));
  }
  EXPECT_TRUE(got.heads.same_entries(want.heads)) << "the heads kept for the next start";
}

TEST_F(ThreadHeadsTest, AStartFromTheKeptHeadsIsTheStartFromTheFiles) {
  keep_heads();
  const SavedWorkspace kept = read();
  // Three threads from their heads; the active and the working one are read whole as ever.
  EXPECT_EQ(kept.heads_taken, 3u);
  EXPECT_FALSE(kept.heads_changed);
  expect_same(kept, read_files());
  for (const RestoredThread& t : kept.threads) {
    const bool whole = t.record.id == "t-active" || t.record.id == "t-working";
    EXPECT_EQ(t.on_disk.has_value(), !whole) << t.record.id;
    EXPECT_EQ(t.items.empty(), !whole) << t.record.id;
    if (t.record.id == "t-rich") {
      ASSERT_TRUE(t.on_disk);
      EXPECT_EQ(t.on_disk->summary.count, 6u);
      EXPECT_TRUE(t.on_disk->summary.has_first_message);
      EXPECT_TRUE(t.on_disk->summary.any_turn_end);
      EXPECT_TRUE(t.on_disk->summary.last_turn_failed);
      EXPECT_EQ(t.delegations, (std::vector<std::pair<std::size_t, std::string>>{{2, "t-child"}}));
    }
  }
}

TEST_F(ThreadHeadsTest, AnythingTheHeadsDoNotVouchForIsReadFromItsFile) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::size_t taken;  // threads from their kept heads afterwards (kAny: as many as survived)
    std::size_t threads;
  };
  auto renamed = [this](const char* title) {
    SavedThread t = thread_record("t-quiet", project.string(), 3);
    t.title = title;
    return t;
  };
  auto set_cache = [this](const std::function<void(std::string&)>& edit) {
    std::string text = read_text(cache);
    const auto time = std::filesystem::last_write_time(cache);
    edit(text);
    write_text(cache, text);
    std::filesystem::last_write_time(cache, time);
  };
  constexpr std::size_t kAny = std::size_t(-1);
  const std::vector<Case> cases = {
      {"an edited file", [&] { rewrite(renamed("a much longer title than before"), false); }, 2, 5},
      {"a file replaced by one of the same size and time",
       [&] {
         rewrite(renamed("Thread t-QUIET"), false);
         std::filesystem::last_write_time(threads_dir / "t-quiet.json", old_time);
       },
       2, 5},
      {"a file rewritten in place, same size and time",
       [&] {
         rewrite(renamed("Thread T-quiet"), true);
         std::filesystem::last_write_time(threads_dir / "t-quiet.json", old_time);
       },
       2, 5},
      {"a removed file", [&] { std::filesystem::remove(threads_dir / "t-quiet.json"); }, 2, 4},
      {"a new file",
       [&] {
         write_thread(thread_record("t-new", project.string(), 1));
         std::filesystem::last_write_time(threads_dir / "t-new.json", old_time);
       },
       3, 6},
      {"the thread the run ended on",
       [&] {
         AppState state = load_app_state();
         state.active = "t-quiet";
         write_state(state);
       },
       3, 5},  // t-quiet read whole, t-active from its head now
      {"no kept heads", [&] { std::filesystem::remove(cache); }, 0, 5},
      {"kept heads of another version",
       [&] { set_cache([](std::string& text) { text.replace(0, text.find('}'), "{\"version\":2"); }); }, 0, 5},
      {"kept heads cut short", [&] { set_cache([](std::string& text) { text.resize(text.size() / 2); }); }, kAny, 5},
      {"kept heads with bytes overwritten",
       [&] { set_cache([](std::string& text) { text.replace(text.size() / 2, 6, "\x01{[\"#,"); }); }, kAny, 5},
      {"kept heads no newer than the files",
       [&] { std::filesystem::last_write_time(cache, old_time); }, 0, 5},
      {"kept heads that are not JSON", [&] { set_cache([](std::string& text) { text = "\xff\xfe garbage"; }); }, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_files();
    keep_heads();
    c.change();
    const SavedWorkspace kept = read();
    if (c.taken != kAny) {
      EXPECT_EQ(kept.heads_taken, c.taken);
    }
    EXPECT_EQ(kept.threads.size(), c.threads);
    expect_same(kept, read_files());
  }
}

TEST_F(ThreadHeadsTest, KeptHeadsCutAnywhereGiveTheStartFromTheFiles) {
  keep_heads();
  const std::string whole = read_text(cache);
  const auto time = std::filesystem::last_write_time(cache);
  const SavedWorkspace files = read_files();
  for (std::size_t size = 0; size < whole.size(); size += 13) {
    SCOPED_TRACE(size);
    write_text(cache, whole.substr(0, size));
    std::filesystem::last_write_time(cache, time);
    expect_same(read(), files);
  }
}

TEST_F(ThreadHeadsTest, TheWriterKeepsTheHeadOfWhatItWrote) {
  auto w = start();
  w->find_thread("t-quiet")->rename("Renamed");
  w->find_thread("t-rich")->rename("Rich, renamed");
  w->saving().save_all_now();
  w.reset();

  // Taken whatever the entries' times: each must describe its file as it is now.
  FileStamp future;
  future.mtime_ns = std::numeric_limits<std::int64_t>::max();
  const ThreadHeads heads = ThreadHeads::from_text(read_text(cache), future);
  EXPECT_EQ(heads.size(), 5u);
  for (const char* id : {"t-rich", "t-child", "t-quiet", "t-active", "t-working"}) {
    SCOPED_TRACE(id);
    const auto path = threads_dir / (std::string(id) + ".json");
    auto stamp = file_stamp(path);
    ASSERT_TRUE(stamp);
    auto head = heads.find(path.filename().native(), *stamp);
    ASSERT_TRUE(head);
    std::string text = read_text(path);
    text.reserve(text.size() + json::read_padding);
    auto read = read_thread_head(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(head->record, read->record);
    EXPECT_EQ(head->items, read->items);
  }
  EXPECT_EQ(heads.find("t-quiet.json", *file_stamp(threads_dir / "t-quiet.json"))->record.title, "Renamed");

  // A deleted thread's head goes with its file.
  w = start();
  Session* quiet = w->find_thread("t-quiet");
  ASSERT_TRUE(quiet);
  w->saving().writer().remove(quiet->id);
  w->saving().save_all_now();
  EXPECT_FALSE(ThreadHeads::from_text(read_text(cache), future).contains("t-quiet.json"));
}

TEST_F(ThreadHeadsTest, WhileRunningOnlyANewHeadRewritesThemAndTheQuitKeepsEveryStamp) {
  auto w = start();
  w->saving().save_all_now();  // the start read every file: the quit keeps their heads
  const std::string kept = read_text(cache);
  ASSERT_FALSE(kept.empty());
  FileStamp future;
  future.mtime_ns = std::numeric_limits<std::int64_t>::max();
  const auto rich_file = threads_dir / "t-rich.json";
  auto kept_for_file = [&] {
    return ThreadHeads::from_text(read_text(cache), future).find("t-rich.json", *file_stamp(rich_file));
  };

  // Another reply text: the file is written again, its head stays what it was.
  Session* rich = w->find_thread("t-rich");
  rich->ensure_items();
  rich->items[1].as<item::Assistant>()->text = "done another way";
  w->saving().mark_dirty(rich);
  ASSERT_TRUE(w->saving().save_changed());
  jobs.wait_idle();
  EXPECT_EQ(read_text(cache), kept) << "a new stamp alone waits for the quit";
  EXPECT_FALSE(kept_for_file());

  rich->rename("Rich, renamed");
  ASSERT_TRUE(w->saving().save_changed());
  jobs.wait_idle();
  ASSERT_TRUE(kept_for_file()) << "a new head is kept at once";
  EXPECT_EQ(kept_for_file()->record.title, "Rich, renamed");

  rich->items[1].as<item::Assistant>()->text = "and once more";
  w->saving().mark_dirty(rich);
  w->saving().save_all_now();
  ASSERT_TRUE(kept_for_file()) << "the quit keeps the last stamp";
  EXPECT_EQ(kept_for_file()->record.title, "Rich, renamed");
}

}  // namespace
