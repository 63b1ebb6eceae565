// Thread titles: the first message's provisional title, the text model's title generated
// through the jobs, the fallback when it yields nothing, renames meanwhile, and regeneration.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "jobs/jobs.h"
#include "session/support/session_fixture.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc {
namespace {

// A one-shot runner with a scripted reply that records its calls; closed, it holds each run
// until opened, so a test can act while a job runs.
struct FakeRunner {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = true;
  std::optional<std::string> reply;
  std::vector<std::pair<std::string, std::string>> calls;  // folder, prompt

  void set_open(bool value) {
    {
      std::lock_guard lock(mutex);
      open = value;
    }
    opened.notify_all();
  }
  std::size_t call_count() {
    std::lock_guard lock(mutex);
    return calls.size();
  }
};

class Titles : public test::SessionFixture {
 protected:
  jobs::Jobs jobs;
  std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
  bool text_model_empty = false;

  // Results reach the session through the application's event queue.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_session";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void TearDown() override {
    runner->set_open(true);
    jobs.wait_idle();
  }

  std::unique_ptr<Session> make_titled() {
    SessionServices s = services();
    s.jobs = &jobs;
    s.text_model_is_empty = [this](const std::string&) { return text_model_empty; };
    s.one_shot = [r = runner](const std::filesystem::path& folder, const std::string& prompt) {
      std::unique_lock lock(r->mutex);
      r->calls.emplace_back(folder.string(), prompt);
      r->opened.wait(lock, [&] { return r->open; });
      return r->reply;
    };
    ThreadSetup setup;
    setup.instance = "test";
    setup.project = "/w/app";
    setup.provider = Provider::Claude;
    auto session = std::make_unique<Session>("t-1", setup, 1000, s);
    session->status = SessionStatus::Idle;
    attach(*session);
    return session;
  }
};

TEST_F(Titles, FirstMessageTitle) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::filesystem::path> attachments;
    bool custom;
    bool model_empty;
    std::optional<std::string> reply;
    std::string provisional;
    std::string final_title;
    std::size_t runs;
  };
  const std::string long_line(60, 'w');
  std::string long_provisional(48, 'w');
  long_provisional += text::kEllipsis;
  const Row rows[] = {
      {"generated",
       "\n  Fix the login bug  \nmore",
       {},
       false,
       false,
       "Title: \"Login fix.\"",
       "Fix the login bug",
       "Login fix",
       1},
      {"attachments only",
       " \n",
       {"/w/app/notes.txt", "/w/app/docs/plan.md"},
       false,
       false,
       std::nullopt,
       "notes.txt, plan.md",
       "notes.txt, plan.md",
       1},
      {"one-shot fails", "Say hi", {}, false, false, std::nullopt, "Say hi", "Say hi", 1},
      {"nothing usable", "Say hi", {}, false, false, "\"\"\n\n", "Say hi", "Say hi", 1},
      {"blank reply", "Say hi", {}, false, false, "  \n\t", "Say hi", "Say hi", 1},
      {"no text model", "Say hi", {}, false, true, "Unused", "Say hi", "Say hi", 0},
      {"user's title", "Say hi", {}, true, false, "Unused", "Mine", "Mine", 0},
      {"long line", long_line, {}, false, false, "Short", long_provisional, "Short", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    runner = std::make_shared<FakeRunner>();
    runner->reply = row.reply;
    text_model_empty = row.model_empty;
    auto s = make_titled();
    if (row.custom) s->rename("Mine");
    s->send_message(row.text, row.attachments);
    EXPECT_EQ(s->title, row.provisional);
    jobs.wait_idle();
    EXPECT_EQ(s->title, row.final_title);
    EXPECT_EQ(s->title_custom, row.custom);
    ASSERT_EQ(runner->call_count(), row.runs);
    if (row.runs) {
      EXPECT_EQ(runner->calls[0].first, "/w/app");
      const std::string source = text::is_blank(row.text) ? row.provisional : row.text;
      EXPECT_EQ(runner->calls[0].second, thread_title_prompt(source));
    }
  }
}

TEST_F(Titles, OnlyTheFirstUserMessageIsTitled) {
  runner->reply = "First title";
  auto s = make_titled();
  s->send_message("First message", {});
  jobs.wait_idle();
  ASSERT_EQ(s->title, "First title");
  s->send_message("Second message", {});
  jobs.wait_idle();
  EXPECT_EQ(s->title, "First title");
  EXPECT_EQ(runner->call_count(), 1u);
}

TEST_F(Titles, RenameWhileTheFirstMessageJobRunsKeepsTheUsersTitle) {
  runner->reply = "Generated";
  runner->set_open(false);
  auto s = make_titled();
  s->send_message("Name me", {});
  s->rename("Typed by hand");
  runner->set_open(true);
  jobs.wait_idle();
  EXPECT_EQ(s->title, "Typed by hand");
  EXPECT_TRUE(s->title_custom);
}

TEST_F(Titles, Regenerate) {
  // Without any user message nothing runs.
  auto empty = make_titled();
  empty->regenerate_title();
  EXPECT_FALSE(empty->regenerating_title);
  jobs.wait_idle();
  EXPECT_EQ(runner->call_count(), 0u);
  EXPECT_EQ(empty->title, "New thread");

  // Two quick requests run one job; its title replaces the user's and counts as automatic.
  text_model_empty = true;  // the first message keeps its provisional title
  auto s = make_titled();
  s->send_message("", {"/w/app/a.txt"});
  s->rename("Mine");
  runner->reply = "Regenerated";
  runner->set_open(false);
  s->regenerate_title();
  EXPECT_TRUE(s->regenerating_title);
  s->regenerate_title();
  runner->set_open(true);
  jobs.wait_idle();
  EXPECT_EQ(runner->call_count(), 1u);
  EXPECT_EQ(runner->calls[0].second, thread_title_prompt("a.txt"));
  EXPECT_FALSE(s->regenerating_title);
  EXPECT_EQ(s->title, "Regenerated");
  EXPECT_FALSE(s->title_custom);

  // A job that yields no title only clears the flag.
  s->rename("Kept");
  runner->reply = std::nullopt;
  s->regenerate_title();
  jobs.wait_idle();
  EXPECT_EQ(runner->call_count(), 2u);
  EXPECT_FALSE(s->regenerating_title);
  EXPECT_EQ(s->title, "Kept");
  EXPECT_TRUE(s->title_custom);
}

TEST_F(Titles, ResultForAGoneSessionIsDropped) {
  runner->reply = "Late";
  runner->set_open(false);
  auto s = make_titled();
  s->send_message("Name me", {});
  s.reset();
  runner->set_open(true);
  jobs.wait_idle();
  EXPECT_EQ(runner->call_count(), 1u);
}

}  // namespace
}  // namespace qc
