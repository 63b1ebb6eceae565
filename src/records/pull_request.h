#pragma once
// The pull request opened from a thread's branch, as the forge tool reported it.

#include <cstdint>
#include <string>

#include "records/record_types.h"

namespace qc {

struct PullRequest {
  std::uint64_t number = 0;
  std::string url;
  std::string state;  // the forge tool's text, kept verbatim

  bool operator==(const PullRequest&) const = default;

  // Appends {"number":…,"url":…,"state":…}.
  void serialize(std::string& out) const;
  QC_RECORD_READERS(PullRequest)
};

namespace records {
extern const Shape pull_request_shape;
}  // namespace records

records::Status take(json::Value& v, PullRequest& out);

}  // namespace qc
