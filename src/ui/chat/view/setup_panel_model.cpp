// The worktree setup panel over the session's setup, and its buttons.
#include "ui/chat/view/setup_panel_model.h"

#include <chrono>

#include "session/session.h"
#include "session/thread_commands.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/setup_panel.h"

namespace qc::chat {

SetupPanelModel::SetupPanelModel(ChatView& view) : view_(view) {}

SetupPanelView SetupPanelModel::panel() const {
  const Session* session = view_.session();
  const git::WorktreeSetup* setup = session ? session->worktree_setup() : nullptr;
  if (!setup) return {};
  const SetupPanel p = setup_panel(*setup, session->preparing, std::chrono::steady_clock::now(),
                                   qEnvironmentVariable("HOME").toStdString());
  return chat::setup_panel_view(p, view_.palette(), details_open_);
}

void SetupPanelModel::press(const QString& id) {
  Session* session = view_.session();
  if (id == QLatin1String("setup-details")) {
    details_open_ = !details_open_;
  } else if (session && session->worktree_setup() && session->preparing) {
    if (id == QLatin1String("setup-local")) session->commands().set_setup_choice(git::SetupChoice::WorkLocally);
    if (id == QLatin1String("setup-cancel")) session->commands().set_setup_choice(git::SetupChoice::Cancel);
  }
  view_.notify();
}

}  // namespace qc::chat
