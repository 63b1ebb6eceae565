// What the workspace does when one of its threads comes, changes or calls a tool: the modules'
// thread hooks hear of it, and a turn that ends or waits for the user is told to the user.
#include "modules/module_host.h"
#include "workspace/module_hooks.h"
#include "workspace/thread_status.h"
#include "workspace/turn_notices.h"
#include "workspace/workspace.h"
#include "workspace/workspace_saving.h"

namespace qc {

int Workspace::thread_status_code(const Session& session) const {
  return services_.status_code ? services_.status_code(session) : status_code(session);
}

std::vector<const ThreadHooks*> Workspace::thread_hooks() const {
  std::vector<const ThreadHooks*> out;
  if (services_.modules)
    for (const ThreadHooks* hooks : services_.modules->all<ThreadHooks>()) out.push_back(hooks);
  return out;
}

void Workspace::listen_to(Session* session, std::uint64_t key, const std::vector<const ThreadHooks*>* hooks) {
  Book& book = books_[session];
  // The session's address: the key the views' menus and selections carry for it as well.
  book.key = key ? key : static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(session));
  by_key_[book.key] = session;
  saving_->track(session);
  book.changed = connect(session, &Session::changed, this, [this, session] {
    saving_->mark_dirty(session);
    on_session_changed(session);
  });
  book.tool_calls = connect(session, &Session::app_tool_called, this,
                            [this, session](const AppToolCall& call) { emit appToolCalled(session, call); });
  // A mirror whose link is down tells why nothing went.
  book.refused = connect(session, &Session::link_refused, this,
                         [this](const std::string& message) { toast({"warning", "", message}); });
  const std::vector<const ThreadHooks*> found = hooks ? std::vector<const ThreadHooks*>() : thread_hooks();
  for (const ThreadHooks* hook : hooks ? *hooks : found)
    if (hook->made) hook->made(*this, *session);
}

void Workspace::on_session_changed(Session* session) {
  if (quitting_) return;
  for (const ThreadHooks* hooks : thread_hooks())
    if (hooks->changed) hooks->changed(*this, *session);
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
