#pragma once
// What a thread's refreshed pull request does to it: a changed one is stored, and it settles the
// thread when the thread's own auto-settle is on, no turn runs, the one held before was none or
// open, and the new one is closed, or merged with the project's auto_settle_merged on. A state
// the forge tool names otherwise is stored and settles nothing.

#include <optional>

#include "records/pull_request.h"

namespace qc {

struct PullRequestRefresh {
  bool store = false;   // the new one differs from the one held (number, address or state)
  bool settle = false;  // and it settles the thread
};

PullRequestRefresh pull_request_refresh(const std::optional<PullRequest>& held, const PullRequest& fresh,
                                        bool thread_auto_settle, bool turn_running, bool settle_merged);

}  // namespace qc
