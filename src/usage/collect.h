#pragma once
// One collection: the session logs of every Claude and Pi source and the answers of the usage
// hubs, summed into hourly buckets per source and model over the time since `since`.

#include <memory>

#include "usage/usage_records.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::usage {

// Blocking; never fails as a whole: unreadable folders, files and lines are skipped, and a hub
// that fails adds one "{label}: {error}" to the report's errors. The files of one source are
// parsed on the jobs' pool.
UsageReport collect_usage(const UsageSources& sources, clock::UtcTime since, jobs::Jobs& jobs);

// The aggregation of rows, in their order, into buckets (for collect_usage and its tests).
class UsageBuckets {
 public:
  UsageBuckets();
  ~UsageBuckets();
  UsageBuckets(UsageBuckets&&) noexcept;
  UsageBuckets& operator=(UsageBuckets&&) noexcept;

  void add(const UsageRow& row);
  // Adds the buckets of rows that came after this one's: their sessions are numbered on from
  // this one's, in the order they first came there.
  void absorb(UsageBuckets&& later);
  // The buckets sorted by usage_bucket_order.
  std::vector<UsageBucket> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qc::usage
