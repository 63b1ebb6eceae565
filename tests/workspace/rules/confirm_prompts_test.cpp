#include "workspace/confirm_prompts.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

using namespace std::chrono_literals;

TEST(ConfirmMessage, SplitsTitleAndDetail) {
  struct Case {
    const char* prompt;
    ConfirmMessage want;
  };
  const Case cases[] = {
      {"Close \"Terminal 2\"?\nThis stops the running process and clears its history.",
       {"Close \"Terminal 2\"?", "This stops the running process and clears its history."}},
      {"Some context.\nRemove this project?\nIts threads stay on disk.",
       {"Remove this project?", "Some context.\nIts threads stay on disk."}},
      {"Really remove it? It cannot be restored.", {"Really remove it?", "It cannot be restored."}},
      {"Archive thread \"x\"?", {"Archive thread \"x\"?", std::nullopt}},
      {"Delete it?   \nNo way back.", {"Delete it?", "No way back."}},
      {"First line\r\nSecond one?\r\nThird", {"Second one?", "First line\nThird"}},
      {"Do the thing.", {"Confirm action", "Do the thing."}},
      {"  \n ", {"Confirm action", "This action requires your confirmation."}},
      {"", {"Confirm action", "This action requires your confirmation."}},
      {"Question?\n\n", {"Question?", std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(confirm_message(c.prompt), c.want) << c.prompt;
}

TEST(ConfirmPrompts, Texts) {
  EXPECT_EQ(archive_selection_prompt(1), "Archive 1 thread?");
  EXPECT_EQ(archive_selection_prompt(3), "Archive 3 threads?");
  EXPECT_EQ(archive_thread_prompt("Fix login"), "Archive thread \"Fix login\"?");
  EXPECT_EQ(confirm_message(unpin_thread_prompt("T")),
            (ConfirmMessage{"Unpin thread \"T\"?", "This will move the thread out of your pinned section."}));
  EXPECT_EQ(confirm_message(delete_threads_prompt(1, "T")),
            (ConfirmMessage{"Delete thread \"T\"?", "This permanently clears conversation history for this thread."}));
  EXPECT_EQ(confirm_message(delete_threads_prompt(4, "T")),
            (ConfirmMessage{"Delete 4 threads?", "This permanently clears conversation history for these threads."}));
}

TEST(PendingConfirmation, SecondPressWithinThreeWholeSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point t0{};
  struct Case {
    const char* what;
    Clock::duration later;
    int second_key;
    bool confirmed;
  };
  const Case cases[] = {
      {"2.9 s later confirms", 2900ms, 1, true},
      {"3.0 s later does not", 3000ms, 1, false},
      {"another thread does not", 500ms, 2, false},
  };
  for (const Case& c : cases) {
    PendingConfirmation<int> p;
    EXPECT_FALSE(p.confirm(1, t0));
    p.arm(1, t0);
    EXPECT_EQ(p.confirm(c.second_key, t0 + c.later), c.confirmed) << c.what;
    EXPECT_EQ(p.armed(), !c.confirmed) << c.what;
  }
}

TEST(PendingConfirmation, TickDisarmsAfterMoreThanTwoWholeSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point t0{};
  PendingConfirmation<int> p;
  EXPECT_FALSE(p.expire(t0));
  p.arm(7, t0);
  EXPECT_FALSE(p.expire(t0 + 2999ms));  // two whole seconds
  EXPECT_TRUE(p.armed_for(7));
  EXPECT_TRUE(p.expire(t0 + 3000ms));
  EXPECT_FALSE(p.armed());
  // A later press arms again rather than confirming.
  EXPECT_FALSE(p.confirm(7, t0 + 3100ms));
  p.arm(7, t0 + 3100ms);
  p.arm(8, t0 + 3200ms);  // another thread replaces it
  EXPECT_FALSE(p.armed_for(7));
  EXPECT_TRUE(p.confirm(8, t0 + 4000ms));
}

}  // namespace
}  // namespace qc
