// The status line: snoozed until when, or settled, and the way back.
#include "ui/chat/view/status_line_model.h"

#include "session/session.h"
#include "session/thread_commands.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/day_time.h"

namespace qc::chat {

StatusLineModel::StatusLineModel(ChatView& view) : view_(view) {}

StatusLine StatusLineModel::line() const {
  StatusLine m;
  const Session* session = view_.session();
  if (!session || !view_.has_items() || session->worktree_setup() || session->preparing) return m;
  const std::uint64_t now = view_.now_ms();
  if (session->snoozed_until && *session->snoozed_until > now) {
    m = {true, QStringLiteral("icons/alarm-clock.svg"),
         QStringLiteral("Snoozed, %1").arg(format_day_time(*session->snoozed_until, now)), QStringLiteral("Wake now")};
  } else if (session->settled) {
    m = {true, QStringLiteral("icons/circle-check.svg"), QStringLiteral("Settled"), QStringLiteral("Un-settle")};
  }
  return m;
}

void StatusLineModel::act() {
  Session* session = view_.session();
  if (!session) return;
  const std::uint64_t now = view_.now_ms();
  if (session->snoozed_until && *session->snoozed_until > now)
    session->commands().wake(now);
  else if (session->settled)
    session->commands().unsettle(now);
  view_.notify();
}

}  // namespace qc::chat
