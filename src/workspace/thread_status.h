#pragma once
// A thread's state condensed to one small code that the notices, the delegation tools and the
// relinking of delegated threads compare against. Computed when needed, never stored.

#include <optional>
#include <string_view>

#include "records/delegation.h"
#include "session/items_on_disk.h"
#include "session/session_types.h"
#include "timeline/timeline_helpers.h"

namespace qc {

class Session;

namespace thread_status {
inline constexpr int kWorking = 0;
inline constexpr int kWaiting = 1;   // a question or permission request is open
inline constexpr int kFinished = 2;  // the last turn ended normally
inline constexpr int kFailed = 3;
inline constexpr int kCancelled = 4;  // a delegated task whose delegation was cancelled
inline constexpr int kCutOff = 5;     // the app stopped during the first turn
}  // namespace thread_status

// What the code is computed from; `status_facts` reads it off a live session.
struct StatusFacts {
  const Items* items = nullptr;  // oldest first; null counts as none
  const ItemsSummary* on_disk = nullptr;  // the items' summary while they are still in the file
  SessionStatus turn = SessionStatus::Idle;
  std::optional<Delegation> delegation;
  bool just_sent = false;  // a message was sent and its turn is about to start
  bool cut_off = false;    // restored after the app stopped during its turn
  // Whether an item waits for the user, when the session already knows; unset: the items tell.
  std::optional<bool> open_request;
  // A mirror whose timeline has not arrived yet answers the open-request test by the host's flag.
  bool mirror_without_timeline = false;
  bool host_attention = false;
};

StatusFacts status_facts(const Session& session);

// A thread never started: no timeline items, nothing to resume, not working. The lists that
// show threads the user talked to leave it out.
bool is_unstarted_draft(const Session& session);

// True when some item is a question without an answer or a tool call whose permission request
// has not been answered.
bool has_open_request(const Items& items);
bool needs_attention(const StatusFacts& facts);

// 0 working, 1 waiting for the user, 2 finished, 3 failed, 4 cancelled, 5 cut off.
int status_code(const StatusFacts& facts);
int status_code(const Session& session);

// The word a delegated task's report uses: "running", "completed", "failed" or "stopped".
std::string_view delegated_task_word(int code);

}  // namespace qc
