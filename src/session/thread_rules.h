#pragma once
// The changes the workspace makes to a local thread from outside: its commands, its tick, the
// tool router and the subagents panel (a mirror's go to its host through its commands). Each ends
// with one notification.

#include <cstdint>
#include <optional>

namespace qc {

class Session;

void pin_rule(Session& s, bool pinned);
// `until` none wakes the thread (and stamps `updated`); a time clears `woke`.
void snooze_rule(Session& s, std::optional<std::uint64_t> until, std::uint64_t now_ms);
void unsettle_rule(Session& s, std::uint64_t now_ms);
void schedule_resume_rule(Session& s, std::uint64_t at_ms);
void cancel_resume_rule(Session& s);

// The wake button: the snooze ends.
void wake_rule(Session& s, std::uint64_t now_ms);
// The tick found the snooze over: it ends, and the thread is marked as woken.
void wake_due_thread(Session& s, std::uint64_t now_ms);
// The tick found a usage-limit continuation due: it is sent as a user message.
void resume_limited_thread(Session& s);
// A thread got the focus: the unread and woke marks go.
void read_rule(Session& s);
void mark_unread(Session& s);
// The agent stops; nothing else changes and nobody is told.
void stop_agent_rule(Session& s);
// The tool router cancels a delegated task.
void delegation_cancel_rule(Session& s);
// The subagents panel stops a delegated child.
void child_stop_rule(Session& s);

}  // namespace qc
