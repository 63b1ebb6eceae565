#include "ui/chat/view/chat_pane.h"

#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/start_screen.h"

namespace qc::chat {

ChatPane::ChatPane(Workspace* workspace, Session* session, catalog::Catalog* catalog, jobs::Jobs* jobs,
                   QObject* parent)
    : QObject(parent), view_(new ChatView(this)), diff_(new transcript::TurnDiffPanel(this)),
      start_(new StartScreenModel(this)) {
  view_->set_catalog(catalog);
  if (jobs) view_->set_jobs(jobs);
  view_->set_workspace(workspace);
  view_->set_session(session);
  diff_->set_session(session);
  view_->set_diff_panel(diff_);
  start_->set_workspace_object(workspace);
  start_->set_session_object(session);
  start_->set_view_object(view_);
}

ChatPane::~ChatPane() = default;

Session* ChatPane::session() const { return view_->session(); }
QObject* ChatPane::view_object() const { return view_; }
QObject* ChatPane::diff_panel_object() const { return diff_; }
QObject* ChatPane::start_screen_object() const { return start_; }
QObject* ChatPane::session_object() const { return view_->session(); }

}  // namespace qc::chat
