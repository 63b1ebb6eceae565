#include "session/thread_rules.h"

#include "session/session.h"

namespace qc {

void pin_rule(Session& s, bool pinned) {
  s.pinned = pinned;
  s.notify();
}

void snooze_rule(Session& s, std::optional<std::uint64_t> until, std::uint64_t now_ms) {
  s.snoozed_until = until;
  if (until)
    s.woke = false;
  else
    s.updated = now_ms;
  s.notify();
}

void unsettle_rule(Session& s, std::uint64_t now_ms) {
  s.settled = false;
  s.settled_at.reset();
  s.updated = now_ms;
  s.notify();
}

void schedule_resume_rule(Session& s, std::uint64_t at_ms) {
  s.resume_at = at_ms;
  s.notify();
}

void cancel_resume_rule(Session& s) {
  s.resume_at.reset();
  s.notify();
}

void wake_rule(Session& s, std::uint64_t now_ms) { snooze_rule(s, std::nullopt, now_ms); }

void wake_due_thread(Session& s, std::uint64_t now_ms) {
  wake_rule(s, now_ms);
  s.woke = true;
  s.notify();
}

void resume_limited_thread(Session& s) {
  s.resume_at.reset();
  s.send_message("The usage limit has reset. Continue where you left off.", {});
}

void read_rule(Session& s) {
  if (!s.unread && !s.woke) return;
  s.unread = false;
  s.woke = false;
  s.notify();
}

void mark_unread(Session& s) {
  if (s.unread) return;
  s.unread = true;
  s.notify();
}

void stop_agent_rule(Session& s) { s.shutdown(); }

void delegation_cancel_rule(Session& s) {
  if (s.delegation) {
    s.delegation->delivered = true;
    s.delegation->cancelled = true;
  }
  s.interrupt();
}

void child_stop_rule(Session& s) {
  if (s.delegation) s.delegation->cancelled = true;
  s.interrupt();
  s.notify();
}

}  // namespace qc
