#include "workspace/thread_status.h"

#include "session/session.h"

#include <algorithm>

namespace qc {

bool is_unstarted_draft(const Session& session) {
  // An agent that answered once leaves a session id to resume; a fresh thread has none yet.
  return !session.has_items() && !session.resume_id && session.status != SessionStatus::Working;
}

StatusFacts status_facts(const Session& session) {
  StatusFacts f;
  f.items = &session.items;
  f.on_disk = session.items_on_disk();
  f.turn = session.status;
  f.delegation = session.delegation;
  f.just_sent = session.turn_started.has_value();
  f.cut_off = session.interrupted_turn;
  f.open_request = session.has_open_request();
  return f;
}

bool has_open_request(const Items& items) { return std::any_of(items.begin(), items.end(), is_open_request); }

bool needs_attention(const StatusFacts& facts) {
  if (facts.mirror_without_timeline) return facts.host_attention;
  if (facts.open_request) return *facts.open_request;
  return facts.items && has_open_request(*facts.items);
}

int status_code(const StatusFacts& f) {
  using namespace thread_status;
  if (f.delegation && f.delegation->cancelled && f.turn != SessionStatus::Working) return kCancelled;
  if (needs_attention(f)) return kWaiting;
  if (f.turn == SessionStatus::Working || f.just_sent) return kWorking;
  if (f.turn == SessionStatus::Exited) return kFailed;
  if (f.on_disk && (!f.items || f.items->empty())) {
    if (!f.on_disk->any_turn_end) return f.cut_off ? kCutOff : kWorking;
    return f.on_disk->last_turn_failed ? kFailed : kFinished;
  }
  static const Items none;
  const Items& items = f.items ? *f.items : none;
  // Turn ends sit near the end of a long thread: look from there.
  const bool any_turn_end =
      std::any_of(items.rbegin(), items.rend(), [](const TimelineItem& it) { return it.is<item::TurnEnd>(); });
  if (!any_turn_end) return f.cut_off ? kCutOff : kWorking;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (const auto* n = it->as<item::Notice>(); n && n->error) return kFailed;
    if (it->is<item::User>()) return kFinished;
  }
  return kFinished;
}

int status_code(const Session& session) { return status_code(status_facts(session)); }

std::string_view delegated_task_word(int code) {
  switch (code) {
    case thread_status::kWorking:
    case thread_status::kWaiting: return "running";
    case thread_status::kFinished: return "completed";
    case thread_status::kFailed: return "failed";
    default: return "stopped";
  }
}

}  // namespace qc
