#include "ui/chat/view/chat_pane.h"

#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/dock/dock_model.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/start_screen.h"

namespace qc::chat {

ChatPane::ChatPane(Workspace* workspace, Session* session, catalog::Catalog* catalog, jobs::Jobs* jobs, QObject* parent)
    : QObject(parent),
      view_(new ChatView(this)),
      transcript_(new transcript::TranscriptModel(this)),
      dock_(new dock::DockModel(this)),
      diff_(new transcript::TurnDiffPanel(this)),
      start_(new StartScreenModel(this)) {
  view_->set_catalog(catalog);
  if (jobs) {
    view_->set_jobs(jobs);
    transcript_->set_jobs(jobs);
    diff_->set_jobs(jobs);
  }
  view_->set_workspace(workspace);
  view_->set_session(session);
  diff_->set_session(session);
  view_->set_diff_panel(diff_);
  start_->set_workspace_object(workspace);
  start_->set_session_object(session);
  start_->set_view_object(view_);

  // The transcript folds turns and shows costs as the view's settings say; a changes card opens
  // its diff in the panel that takes the transcript's place.
  auto follow_settings = [this] {
    transcript_->set_fold_turns(view_->fold_turns());
    transcript_->set_show_costs(view_->show_costs());
  };
  follow_settings();
  connect(view_, &ChatView::transcriptSettingsChanged, transcript_, follow_settings);
  transcript_->set_session(session);
  connect(transcript_, &transcript::TranscriptModel::openDiffRequested, diff_,
          [this](int turn, const QString& path) { diff_->openDiff(turn, path); });

  // The dock shows the view's stash and hands the composer what its buttons ask for.
  ComposerModel* composer = &view_->composer();
  dock_->set_stash_source_object(&view_->stash());
  dock_->set_session(session);
  connect(dock_, &dock::DockModel::composerTextRequested, composer, &ComposerModel::setText);
  connect(dock_, &dock::DockModel::editQueuedRequested, composer, [composer](int index) { composer->editQueued(index); });
  connect(dock_, &dock::DockModel::implementPlanRequested, composer, &ComposerModel::startPlanThread);
}

ChatPane::~ChatPane() = default;

void ChatPane::set_key_map(const toolkit::KeyMap* keys) {
  view_->set_key_map(keys);
  dock_->set_key_map(keys);
  diff_->set_key_map(keys);
}

void ChatPane::follow_palette(QObject* palette) {
  view_->set_palette_object(palette);
  transcript_->set_palette_object(palette);
  dock_->set_palette_object(palette);
  diff_->set_palette_object(palette);
}

Session* ChatPane::session() const { return view_->session(); }
QObject* ChatPane::session_object() const { return view_->session(); }

}  // namespace qc::chat
