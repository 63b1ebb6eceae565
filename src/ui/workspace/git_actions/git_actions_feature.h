#pragma once
// The git quick actions in the window: the workspace's commit dialog and default-branch question
// open in the frame's dialog.

#include "git/quick_actions.h"
#include "ui/workspace/feature_host.h"

namespace qc::ui {

class GitActionsFeature : public Feature {
 public:
  void attach(FeatureHost& host) override;
};

// Opens the dialogs in the frame for its workspace's quick actions.
void open_commit_dialog(FrameModel& frame, const git::RepoStatus& status);
void open_default_ref_dialog(FrameModel& frame, const git::DefaultRefPrompt& prompt);

}  // namespace qc::ui
