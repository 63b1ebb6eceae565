#pragma once
// The git quick actions in the window: the workspace's commit dialog and default-branch question
// open in the frame's dialog.

#include <QtCore/QPointer>

#include "git/quick_actions.h"
#include "ui/workspace/feature_host.h"

namespace qc::ui {

class GitActionsFeature : public Feature {
 public:
  ~GitActionsFeature() override;
  void attach(FeatureHost& host) override;

 private:
  // The workspace that opens its dialogs here (it may outlive the window).
  QPointer<Workspace> workspace_;
};

// Opens the dialogs in the frame for its workspace's quick actions.
void open_commit_dialog(FeatureHost& host, const git::RepoStatus& status);
void open_default_ref_dialog(FeatureHost& host, const git::DefaultRefPrompt& prompt);

}  // namespace qc::ui
