#include "workspace/thread_status.h"

#include <gtest/gtest.h>

#include "workspace/rules/items_fixture.h"

namespace qc {
namespace {

using namespace qc::test;

TEST(ThreadStatus, CodesByTable) {
  struct Case {
    const char* what;
    Items items;
    SessionStatus turn;
    int want;
    bool cut_off = false;
    bool just_sent = false;
    std::optional<Delegation> delegation = std::nullopt;
  };
  const Delegation cancelled{"parent", false, true};
  const Case cases[] = {
      {"first message, no turn end yet", items({user()}), SessionStatus::Idle, 0},
      {"finished turn", items({user(), assistant("done"), turn_end()}), SessionStatus::Idle, 2},
      {"error notice after the last user message, even before a turn end", items({user(), notice(true), turn_end()}),
       SessionStatus::Idle, 3},
      {"an older error notice does not count", items({user(), notice(true), turn_end(), user(), turn_end()}),
       SessionStatus::Idle, 2},
      {"a plain notice is no failure", items({user(), notice(false), turn_end()}), SessionStatus::Idle, 2},
      {"unanswered question even when exited", items({user(), question(false), turn_end()}), SessionStatus::Exited, 1},
      {"pending permission", items({user(), tool_with_permission(PermissionState::Pending)}), SessionStatus::Working,
       1},
      {"answered permission while working", items({user(), tool_with_permission(PermissionState::Allowed)}),
       SessionStatus::Working, 0},
      {"answered question, ended", items({user(), question(true), turn_end()}), SessionStatus::Idle, 2},
      {"exited agent", items({user(), turn_end()}), SessionStatus::Exited, 3},
      {"just sent after a finished turn", items({user(), turn_end(), user()}), SessionStatus::Idle, 0, false, true},
      {"cut off during the first turn", items({user()}), SessionStatus::Idle, 5, true},
      {"cut off after an ended turn counts the turn", items({user(), turn_end(), user()}), SessionStatus::Idle, 2,
       true},
      {"cancelled delegation still working keeps its code", items({user()}), SessionStatus::Working, 0, false, false,
       cancelled},
      {"cancelled delegation stopped: 4 before the open question", items({user(), question(false)}),
       SessionStatus::Idle, 4, false, false, cancelled},
      {"empty thread", items({}), SessionStatus::Idle, 0},
  };
  for (const Case& c : cases) {
    StatusFacts f;
    f.items = &c.items;
    f.turn = c.turn;
    f.cut_off = c.cut_off;
    f.just_sent = c.just_sent;
    f.delegation = c.delegation;
    EXPECT_EQ(status_code(f), c.want) << c.what;
  }
}

TEST(ThreadStatus, MirrorWithoutTimelineUsesTheHostsFlag) {
  const Items none;
  StatusFacts f;
  f.items = &none;
  f.mirror_without_timeline = true;
  f.host_attention = true;
  EXPECT_EQ(status_code(f), 1);
  f.host_attention = false;
  EXPECT_EQ(status_code(f), 0);
  // Once the timeline arrived the items decide, whatever the host said.
  const Items open = items({user(), question(false)});
  f.items = &open;
  f.mirror_without_timeline = false;
  EXPECT_EQ(status_code(f), 1);
}

TEST(ThreadStatus, DelegatedTaskWords) {
  const char* words[] = {"running", "running", "completed", "failed", "stopped", "stopped"};
  for (int code = 0; code < 6; ++code) EXPECT_EQ(delegated_task_word(code), words[code]) << code;
}

}  // namespace
}  // namespace qc
