// Saving: only changed threads are written, by one ordered writer, and nothing is ever torn,
// resurrected or silently lost.
#include "workspace_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <random>

#include "modules/module_host.h"
#include "store/thread_files.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace_saving.h"

extern char** environ;

using namespace qc;
using namespace qc::test;

namespace {

class Saving : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";

  void seed(std::size_t threads, std::size_t items = 1) {
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (std::size_t i = 0; i < threads; ++i) write_thread(thread_record("t-" + std::to_string(i), project, items));
  }

  // One tick's save, then its writes.
  std::size_t save(Workspace& w) {
    const std::size_t before = w.saving().writer().files_written();
    w.saving().save_changed();
    jobs.wait_idle();
    return w.saving().writer().files_written() - before;
  }

  // Started, and the state saved (the new draft, whose agent cannot start here, holds only that
  // notice and is not written).
  std::unique_ptr<Workspace> start_settled() {
    auto w = start();
    save(*w);
    save(*w);
    return w;
  }

  // The same with every thread's items in, as after opening each: a tick then hands a changed
  // thread to the writer at once, rather than after reading its file.
  std::unique_ptr<Workspace> start_opened() {
    auto w = start_settled();
    for (Session* s : w->threads()) EXPECT_TRUE(s->ensure_items());
    return w;
  }
};

// A thread is written once it holds a message. A start with nothing saved and no agent program
// to reach makes a draft holding only the start's failure: neither the tick nor the quit writes
// it, and the next start does not find it.
TEST_F(Saving, AThreadWithNoMessageIsNotWritten) {
  std::filesystem::create_directories(cwd);
  auto w = start();
  Session* draft = w->active();
  ASSERT_TRUE(draft);
  ASSERT_FALSE(draft->items.empty()) << "the start's failure is a notice in it";
  struct Case {
    const char* what;
    std::function<void(Session&)> add;
    bool written;
  };
  const Case cases[] = {
      {"only the start's failure", [](Session&) {}, false},
      {"another notice", [](Session& s) { s.push_notice("Agent exited.", true); }, false},
      {"the agent's message", [](Session& s) { s.push_assistant_item("Hello."); }, true},
  };
  for (const Case& c : cases) {
    c.add(*draft);
    draft->notify();
    save(*w);
    EXPECT_EQ(std::filesystem::exists(threads_dir / (draft->id + ".json")), c.written) << c.what;
  }
  w->quit();
  EXPECT_TRUE(std::filesystem::exists(threads_dir / (draft->id + ".json")));

  // The same start again, quit at once: nothing of its draft on disk.
  std::filesystem::remove_all(data);
  auto again = start();
  Session* other = again->active();
  ASSERT_TRUE(other);
  ASSERT_FALSE(other->items.empty());
  save(*again);
  again->quit();
  EXPECT_TRUE(thread_files().empty());
  auto third = start();
  EXPECT_EQ(third->threads().size(), 1u) << "only its own new draft";
  jobs.wait_idle();
}

TEST_F(Saving, OneChangedThreadAmong200WritesOneFile) {
  seed(200);
  auto w = start_settled();
  EXPECT_EQ(save(*w), 0u);
  w->find_thread("t-7")->rename("Renamed");
  EXPECT_EQ(save(*w), 1u);
  EXPECT_NE(read_text(threads_dir / "t-7.json").find("\"Renamed\""), std::string::npos);
  EXPECT_FALSE(w->saving().is_dirty(w->find_thread("t-7")));
  EXPECT_EQ(save(*w), 0u);
}

TEST_F(Saving, AChangeAndItsChangeBackWriteNothing) {
  seed(3);
  auto w = start_settled();
  const auto state_before = std::filesystem::last_write_time(app_dir / "state.json");
  // The window's part of the state changes and changes back.
  std::vector<std::filesystem::path> folded;
  w->set_window_state_writer([&](AppState& s) { s.collapsed_projects = folded; });
  folded = {project};
  folded.clear();
  Session* t = w->find_thread("t-1");
  t->pinned = true;
  w->saving().mark_dirty(t);
  t->pinned = false;
  w->saving().mark_dirty(t);
  ASSERT_TRUE(w->saving().is_dirty(t));
  EXPECT_EQ(save(*w), 0u);
  EXPECT_EQ(std::filesystem::last_write_time(app_dir / "state.json"), state_before);
  EXPECT_FALSE(w->saving().is_dirty(t));
}

// Whether a thread's bytes are new is decided against its file as it is when the thread is next
// saved. A thread that changes and changes back is written only when its file no longer holds
// those bytes: left alone, rewritten by another program, or gone since the start.
TEST_F(Saving, AChangeBackIsComparedWithTheFileAsItIsThen) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> outside;
    std::size_t written;
  };
  const Case cases[] = {
      {"the file as read", [](const std::filesystem::path&) {}, 0},
      {"rewritten by another program", [](const std::filesystem::path& f) { write_text(f, "{\"id\":\"t-1\"}"); }, 1},
      {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, 1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(data);
    seed(3);
    auto w = start_settled();
    const std::filesystem::path file = threads_dir / "t-1.json";
    const std::string as_read = read_text(file);
    Session* t = w->find_thread("t-1");
    // Opened first: a thread never opened keeps its items only in that file.
    ASSERT_TRUE(t->ensure_items());
    c.outside(file);
    t->pinned = true;
    w->saving().mark_dirty(t);
    t->pinned = false;
    w->saving().mark_dirty(t);
    EXPECT_EQ(save(*w), c.written) << c.what;
    EXPECT_EQ(read_text(file), as_read) << c.what;
    EXPECT_FALSE(w->saving().is_dirty(t)) << c.what;
    // Once hashed, the next change back is decided without reading the file again.
    t->pinned = true;
    w->saving().mark_dirty(t);
    t->pinned = false;
    w->saving().mark_dirty(t);
    EXPECT_EQ(save(*w), 0u) << c.what;
    w->quit();
    jobs.wait_idle();
  }
}

TEST_F(Saving, ADeletedThreadNeverComesBackFromASaveInFlight) {
  seed(200, 50);
  auto w = start_opened();
  for (Session* s : w->threads()) s->rename("changed " + s->id);
  ASSERT_TRUE(w->saving().save_changed());  // 200 threads on their way to disk
  w->delete_thread(w->find_thread("t-150"));
  w->delete_thread(w->find_thread("t-0"));
  jobs.wait_idle();
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "t-150.json"));
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "t-0.json"));
  EXPECT_NE(read_text(threads_dir / "t-149.json").find("changed t-149"), std::string::npos);
  // The quit-time save does not bring it back either.
  w->quit();
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "t-150.json"));
  EXPECT_EQ(thread_files().size(), 198u);
}

TEST_F(Saving, AThreadWithAWriteInFlightWaitsForItsAnswerBeforeTheNextSnapshot) {
  // A write slower than the tick must not queue a snapshot of the thread per tick.
  seed(2);
  auto w = start_opened();
  const std::size_t converted = w->saving().writer().records_serialized();
  Session* t = w->find_thread("t-1");
  t->rename("first");
  ASSERT_TRUE(w->saving().save_changed());
  for (int i = 0; i < 4; ++i) {
    t->rename("later " + std::to_string(i));
    EXPECT_FALSE(w->saving().save_changed()) << i;  // its answer has not come back yet
  }
  w->find_thread("t-0")->rename("another thread");
  EXPECT_TRUE(w->saving().save_changed());  // other threads still go
  jobs.wait_idle();
  EXPECT_TRUE(w->saving().is_dirty(t));
  EXPECT_EQ(save(*w), 1u);
  EXPECT_NE(read_text(threads_dir / "t-1.json").find("later 3"), std::string::npos);
  EXPECT_FALSE(w->saving().is_dirty(t));
  EXPECT_EQ(w->saving().writer().records_serialized() - converted, 3u);
}

TEST_F(Saving, ALongReplyGoesFromTheThreadsOwnTextIntoTheFileAndReadsBack) {
  seed(1);
  auto w = start_settled();
  Session* t = w->find_thread("t-0");
  // Long enough to be streamed in and to be read without its file's text held beside it.
  const std::string paragraph = "Grüße, \"quoted\"\tand a line\nwith more — ";
  std::string reply;
  while (reply.size() < kReleasedThreadTextBytes + (1 << 20)) reply += paragraph;
  item::Assistant a;
  a.text = reply;
  a.shown = reply.size();
  ASSERT_TRUE(t->ensure_items());
  t->items.push_back({std::move(a)});
  const auto& text = t->items.back().as<item::Assistant>()->text;
  w->saving().mark_dirty(t);
  EXPECT_EQ(save(*w), 1u);
  EXPECT_EQ(read_text(threads_dir / "t-0.json"), *t->to_record().serialize().bytes);
  // A snapshot of the thread holds the reply's own bytes.
  const SavedThread snapshot = t->to_record();
  EXPECT_TRUE(std::get<SavedItem::Assistant>(snapshot.items.back().kind).text.shares_bytes_with(text));

  // The same bytes again replace nothing and leave nothing behind.
  w->saving().mark_dirty(t);
  EXPECT_EQ(save(*w), 0u);
  EXPECT_FALSE(w->saving().is_dirty(t));
  for (const auto& name : thread_files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

  // Grown, it is written again; and a later start reads it whole.
  t->items.back().as<item::Assistant>()->text.append(" The end.");
  w->saving().mark_dirty(t);
  EXPECT_EQ(save(*w), 1u);
  w->quit();
  w.reset();
  auto again = start();
  Session* back = again->find_thread("t-0");
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->ensure_items());
  ASSERT_FALSE(back->items.empty());
  const auto* read = back->items.back().as<item::Assistant>();
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->text == reply + " The end.");
  again->saving().mark_dirty(back);
  EXPECT_EQ(save(*again), 0u);  // read as the bytes it wrote
}

TEST_F(Saving, AFailedSaveKeepsTheThreadDirtyAndIsShownAfterRepeatedFailures) {
  seed(1);
  auto w = start_settled();
  ASSERT_TRUE(w->find_thread("t-0")->ensure_items());
  // A file where the threads folder should be: every thread write fails.
  std::filesystem::rename(threads_dir, root.path() / "moved");
  write_text(threads_dir, "not a folder");
  Session* t = w->find_thread("t-0");
  t->rename("Unsaved");
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) save(*w);
  EXPECT_TRUE(toasts.empty());
  save(*w);
  save(*w);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("quorline-code: couldn't save " + (threads_dir / "t-0.json").string()), std::string::npos) << err;
  ASSERT_EQ(toasts.size(), 1u);  // once per run of failures
  EXPECT_EQ(toasts[0].kind, "error");
  EXPECT_NE(toasts[0].message.find("couldn't save"), std::string::npos);
  EXPECT_TRUE(w->saving().is_dirty(t));

  std::filesystem::remove(threads_dir);
  EXPECT_EQ(save(*w), 1u);
  EXPECT_FALSE(w->saving().is_dirty(t));
  EXPECT_EQ(w->saving().save_failures_in_a_row(), 0u);
  EXPECT_NE(read_text(threads_dir / "t-0.json").find("Unsaved"), std::string::npos);
}

TEST_F(Saving, QuitWaitsForWritesInFlightAndSavesEveryThreadWithAMessage) {
  seed(20, 50);
  auto w = start();
  for (Session* s : w->threads()) s->rename("first " + s->id);
  w->saving().save_changed();
  for (Session* s : w->threads()) s->rename("last " + s->id);
  w->quit();  // no wait for the jobs: the quit itself waits
  for (int i = 0; i < 20; ++i) {
    const std::string id = "t-" + std::to_string(i);
    EXPECT_NE(read_text(threads_dir / (id + ".json")).find("last " + id), std::string::npos) << id;
  }
  EXPECT_EQ(thread_files().size(), 20u);  // not the draft, which holds only its start failure
  auto state = parse_app_state(read_text(app_dir / "state.json"));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->active, w->active()->id);
  jobs.wait_idle();
}

TEST_F(Saving, QuitConvertsAndWritesOnlyTheThreadsThatChanged) {
  seed(300);
  auto w = start_opened();
  const std::size_t converted = w->saving().writer().records_serialized();
  const std::size_t written = w->saving().writer().files_written();
  w->find_thread("t-100")->rename("in flight t-100");
  w->saving().save_changed();  // its answer comes after the quit: the quit takes it again
  w->find_thread("t-3")->rename("changed t-3");
  w->find_thread("t-299")->rename("changed t-299");
  w->quit();
  EXPECT_EQ(w->saving().writer().records_serialized() - converted, 4u);
  EXPECT_EQ(w->saving().writer().files_written() - written, 3u);
  for (const char* id : {"t-3", "t-299"})
    EXPECT_NE(read_text(threads_dir / (std::string(id) + ".json")).find(std::string("changed ") + id), std::string::npos);
  EXPECT_NE(read_text(threads_dir / "t-100.json").find("in flight t-100"), std::string::npos);
  jobs.wait_idle();
}

TEST_F(Saving, QuittingBeforeTheRestoreLeavesTheSavedStateAlone) {
  seed(2);
  const std::string state = read_text(app_dir / "state.json");
  Workspace w(std::nullopt, services());
  w.start();
  w.quit();  // the read has not been applied yet
  EXPECT_EQ(read_text(app_dir / "state.json"), state);
  jobs.wait_idle();
}

// ---- a process killed while it saves ----

constexpr const char* kChildFlag = "QC_WORKSPACE_SAVE_CHILD";

// Run only as the child of KilledAtRandomMomentsLeavesEveryFileWhole: saves for ever.
TEST_F(Saving, ChildThatSavesUntilKilled) {
  const char* fd_text = std::getenv(kChildFlag);
  if (!fd_text) GTEST_SKIP() << "run by KilledAtRandomMomentsLeavesEveryFileWhole";
  int ready_fd = std::atoi(fd_text);
  ScopedEnv data_home{"XDG_DATA_HOME", std::getenv("QC_WORKSPACE_SAVE_DATA")};
  auto w = start();
  float width = 300.0f;
  w->set_window_state_writer([&width](AppState& s) { s.sidebar_width = width; });
  for (std::uint64_t round = 0;; ++round) {
    for (Session* s : w->threads()) {
      if (s->id.rfind("t-", 0) != 0) continue;
      s->push_assistant_item(std::string(200 + round % 500, char('a' + round % 26)));
      s->rename("round " + std::to_string(round));
    }
    width = 300.0f + float(round % 50);
    w->saving().save_changed();
    if (round % 3 == 0) jobs.wait_idle();
    if (ready_fd >= 0 && round > 2) {
      [[maybe_unused]] auto n = ::write(ready_fd, "s", 1);
      ::close(ready_fd);
      ready_fd = -1;
    }
  }
}

TEST_F(Saving, KilledAtRandomMomentsLeavesEveryFileWhole) {
  seed(12, 300);
  std::mt19937 rng(20261217);
  for (int round = 0; round < 8; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string fd = std::to_string(ready[1]);
    ScopedEnv flag{kChildFlag, fd.c_str()};
    ScopedEnv where{"QC_WORKSPACE_SAVE_DATA", data.c_str()};
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=Saving.ChildThatSavesUntilKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ), 0);
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round << ": the child ended before saving";
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<int>(1000, 60000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    std::size_t records = 0;
    for (auto& entry : std::filesystem::directory_iterator(threads_dir)) {
      if (entry.path().extension() != ".json") continue;
      const bool seeded = entry.path().filename().string().rfind("t-", 0) == 0;
      auto parsed = SavedThread::parse(read_text(entry.path()));
      ASSERT_TRUE(parsed) << "round " << round << ": " << entry.path() << ": " << parsed.error;
      records += seeded;
    }
    EXPECT_EQ(records, 12u);
    std::string error;
    ASSERT_TRUE(parse_app_state(read_text(app_dir / "state.json"), &error)) << "round " << round << ": " << error;
  }
  // And the next start reads all of it.
  auto w = start();
  EXPECT_GE(w->threads().size(), 13u);  // the twelve and a new draft
  jobs.wait_idle();
}

}  // namespace

namespace {
// An agent's input that notes, as its handle goes, what the disk held by then.
class ReleaseProbe : public MessageSink {
 public:
  ReleaseProbe(std::vector<std::string>& log, std::string id, std::filesystem::path file)
      : log_(log), id_(std::move(id)), file_(std::move(file)) {}
  ~ReleaseProbe() override {
    const bool saved = std::filesystem::exists(file_) && read_text(file_).find("renamed " + id_) != std::string::npos;
    log_.push_back("release " + id_ + (saved ? " after its save" : " before its save"));
  }
  bool send(std::string) override { return true; }

 private:
  std::vector<std::string>& log_;
  std::string id_;
  std::filesystem::path file_;
};

// At quit the thread records and the state are written before any agent's handle goes, the
// handles go project by project in the threads' order, and device support is stopped last.
TEST_F(Saving, QuitSavesThenReleasesTheAgentsThenStopsDeviceSupport) {
  seed(3);
  std::vector<std::string> log;
  // A module's quit hook, as the device module stops device support there.
  modules::ModuleHost pool;
  pool.emplace<QuitHook>(QuitHook{[&] {
    log.push_back(std::string("device support") + (std::filesystem::exists(app_dir / "state.json") ? " after the state" : ""));
  }});
  auto s = services();
  s.modules = &pool;
  auto w = std::make_unique<Workspace>(std::nullopt, std::move(s));
  w->start();
  jobs.wait_idle();
  for (const char* id : {"t-0", "t-2"}) {
    Session* t = w->find_thread(id);
    t->rename(std::string("renamed ") + id);
    t->attach_agent(std::make_unique<ReleaseProbe>(log, id, threads_dir / (std::string(id) + ".json")));
  }
  w->quit();
  EXPECT_EQ(log, (std::vector<std::string>{"release t-0 after its save", "release t-2 after its save",
                                           "device support after the state"}));
  EXPECT_FALSE(w->find_thread("t-0")->agent_running());
  w->quit();
  EXPECT_EQ(log.size(), 3u) << "once";
}

}  // namespace
