#include <gtest/gtest.h>

#include "workspace/pull_request_settle.h"

namespace qc {
namespace {

PullRequest pr(const char* state, std::uint64_t number = 7) { return {number, "https://github.com/o/r/pull/7", state}; }

TEST(PullRequestRefresh, TheSettleRule) {
  struct Case {
    std::optional<PullRequest> held;
    PullRequest fresh;
    bool own_switch, running, settle_merged;
    bool store, settle;
  } cases[] = {
      {pr("OPEN"), pr("CLOSED"), true, false, false, true, true},     // closed settles whatever the setting
      {pr("OPEN"), pr("MERGED"), true, false, false, true, false},    // merged only with the project's setting
      {pr("OPEN"), pr("MERGED"), true, false, true, true, true},
      {std::nullopt, pr("MERGED"), true, false, true, true, true},    // first seen already merged
      {std::nullopt, pr("CLOSED"), true, false, false, true, true},
      {pr("MERGED"), pr("OPEN"), true, false, true, true, false},     // back to open: stored only
      {pr("CLOSED"), pr("MERGED"), true, false, true, true, false},
      {pr("OPEN"), pr("OPEN"), true, false, true, false, false},      // the same again: nothing
      {pr("OPEN"), pr("OPEN", 8), true, false, true, true, false},    // another number: stored
      {pr("OPEN"), pr("CLOSED"), false, false, true, true, false},    // the thread's own switch off
      {pr("OPEN"), pr("MERGED"), true, true, true, true, false},      // a turn running
      {pr("OPEN"), pr("DRAFTISH"), true, false, true, true, false},   // an unknown state never settles
      {pr("DRAFTISH"), pr("MERGED"), true, false, true, true, false}, // nor does leaving one
  };
  for (const Case& c : cases) {
    const PullRequestRefresh r = pull_request_refresh(c.held, c.fresh, c.own_switch, c.running, c.settle_merged);
    const std::string what = (c.held ? c.held->state : std::string("none")) + " -> " + c.fresh.state;
    EXPECT_EQ(r.store, c.store) << what;
    EXPECT_EQ(r.settle, c.settle) << what << " switch " << c.own_switch << " running " << c.running;
  }
}

}  // namespace
}  // namespace qc
