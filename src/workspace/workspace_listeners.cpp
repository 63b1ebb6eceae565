// What the workspace does when one of its threads changes: a delegated child reports to its
// parent, and a turn that ends or waits for the user is told to the user.
#include "workspace/thread_status.h"
#include "workspace/tool_router.h"
#include "workspace/turn_notices.h"
#include "workspace/workspace.h"
#include "workspace/workspace_saving.h"

namespace qc {

void Workspace::listen_to(Session* session, std::uint64_t key) {
  Book& book = books_[session];
  // The session's address: the key the views' menus and selections carry for it as well.
  book.key = key ? key : static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(session));
  by_key_[book.key] = session;
  saving_->track(session);
  book.changed = connect(session, &Session::changed, this, [this, session] {
    saving_->mark_dirty(session);
    on_session_changed(session);
  });
  book.tool_calls = connect(session, &Session::app_tool_called, this, [this, session](const AppToolCall& call) {
    handle_tool_call(session->id, call.name, call.input, RouterReply(session, call.call_id));
  });
}

void Workspace::on_session_changed(Session* session) {
  if (quitting_) return;
  if (!unattached_members_.empty()) attach_pending_members(*session);
  report_delegated_child(*session);
  notify_turn(*session);
}

void Workspace::notify_turn(Session& session) {
  const StatusFacts facts = status_facts(session);
  NoticeInput input;
  input.now = NoticeFlags{session.status == SessionStatus::Working, needs_attention(facts)};
  auto seen = last_status_.find(&session);
  if (seen != last_status_.end()) input.previous = seen->second;
  last_status_[&session] = input.now;
  if (input.previous == input.now) return;  // nothing a notice looks at moved

  input.settled = session.settled;
  input.exited = session.status == SessionStatus::Exited;
  input.items = &session.items;
  input.active_thread = active_ == &session;
  input.settings_open = services_.settings_open && services_.settings_open();
  input.window_active = services_.window_active && services_.window_active();
  input.settings = services_.notification_settings ? services_.notification_settings()
                                                    : settings_store::notification_settings();
  const NoticeDecision decision = decide_turn_notice(input);
  if (decision.mark_unread && !session.unread) {
    session.unread = true;
    mark_dirty(&session);
    emit redraw();
  }
  if (!decision.word) return;
  if (decision.toast) toast({decision.toast_error ? "error" : "info", session.title, std::string(*decision.word)});
  const NoticeTools tools = services_.notice_tools ? services_.notice_tools() : NoticeTools::system();
  if (decision.desktop) send_desktop_notice(tools, session.title, *decision.word);
  if (decision.sound) play_completion_sound(tools);
}

}  // namespace qc
