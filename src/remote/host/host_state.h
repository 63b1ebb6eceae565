#pragma once
// What the host keeps about its linked clients between messages and publish passes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "remote/remote_shell.h"

namespace qc::remote {

// The fingerprints of the items last sent to a client for a thread, and which refresh of the
// host's item texts they were (so a pass need not compare what nothing rewrote since).
struct SentItems {
  std::vector<std::uint64_t> prints;
  std::uint64_t refresh = 0;
};
// None before the first `thread` message.
using SentFingerprints = std::optional<SentItems>;

struct HostState {
  // Per client, the threads it follows.
  std::map<std::uint64_t, std::unordered_map<std::string, SentFingerprints>> subscriptions;
  // Threads the next pass looks at.
  std::set<std::string> changed_threads;
  bool state_dirty = false;
  std::string last_state_broadcast;
  std::set<std::uint64_t> device_watchers;
  // (client, terminal) -> its shell.
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::unique_ptr<RemoteShell>> client_shells;
};

}  // namespace qc::remote
