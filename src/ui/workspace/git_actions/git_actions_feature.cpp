#include "ui/workspace/git_actions/git_actions_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlExtensionPlugin>

#include "store/settings_store.h"
#include "ui/workspace/git_actions/commit_dialog.h"
#include "ui/workspace/git_actions/default_ref_dialog.h"
#include "workspace/workspace.h"
#include "workspace/workspace_git_actions.h"

Q_IMPORT_QML_PLUGIN(Quorline_GitActionsPlugin)

namespace qc::ui {

void open_commit_dialog(FeatureHost& host, const git::RepoStatus& status) {
  QPointer<Workspace> ws(host.workspace());
  auto* dialog = new CommitDialog(status, settings_store::diff_colors(),
                                  [ws](std::vector<std::string> files, std::string message, bool create_branch) {
                                    if (ws) ws->git_actions().run_git_action(git::GitAction::Commit, std::move(files),
                                                               std::move(message), create_branch);
                                  });
  host.show_dialog(QStringLiteral("Commit changes"), 560,
                   QUrl(QStringLiteral("qrc:/qt/qml/Quorline/GitActions/CommitDialogView.qml")), dialog);
}

void open_default_ref_dialog(FeatureHost& host, const git::DefaultRefPrompt& prompt) {
  QPointer<Workspace> ws(host.workspace());
  auto* dialog = new DefaultRefDialog(prompt, [ws, action = prompt.action](bool create_branch) {
    if (ws) ws->git_actions().run_git_action(action, std::nullopt, {}, create_branch);
  });
  host.show_dialog(QString::fromStdString(prompt.title), 576,
                   QUrl(QStringLiteral("qrc:/qt/qml/Quorline/GitActions/DefaultRefDialogView.qml")), dialog);
}

GitActionsFeature::~GitActionsFeature() {
  if (workspace_) workspace_->git_actions().set_git_dialogs({});
}

void GitActionsFeature::attach(FeatureHost& host) {
  Workspace* ws = host.workspace();
  if (!ws) return;
  workspace_ = ws;
  FeatureHost* frame = &host;
  ws->git_actions().set_git_dialogs(
      {[frame](const std::string&, const git::RepoStatus& status) { open_commit_dialog(*frame, status); },
       [frame](const git::DefaultRefPrompt& prompt) { open_default_ref_dialog(*frame, prompt); }});
}

}  // namespace qc::ui
