#include "workspace/pull_request_settle.h"

namespace qc {

PullRequestRefresh pull_request_refresh(const std::optional<PullRequest>& held, const PullRequest& fresh,
                                        bool thread_auto_settle, bool turn_running, bool settle_merged) {
  PullRequestRefresh r;
  if (held && *held == fresh) return r;
  r.store = true;
  const bool was_open = !held || held->state == "OPEN";
  const bool ends = (fresh.state == "MERGED" && settle_merged) || fresh.state == "CLOSED";
  r.settle = thread_auto_settle && !turn_running && was_open && ends;
  return r;
}

}  // namespace qc
