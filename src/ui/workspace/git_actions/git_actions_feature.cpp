#include "ui/workspace/git_actions/git_actions_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlExtensionPlugin>

#include "store/settings_store.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/git_actions/commit_dialog.h"
#include "ui/workspace/git_actions/default_ref_dialog.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_GitActionsPlugin)

namespace qc::ui {

void open_commit_dialog(FrameModel& frame, const git::RepoStatus& status) {
  QPointer<Workspace> ws(frame.workspace());
  auto* dialog = new CommitDialog(status, settings_store::diff_colors(),
                                  [ws](std::vector<std::string> files, std::string message, bool create_branch) {
                                    if (ws) ws->run_git_action(git::GitAction::Commit, std::move(files),
                                                               std::move(message), create_branch);
                                  });
  frame.frame_dialog_model()->show(QStringLiteral("Commit changes"), 560,
                                   QUrl(QStringLiteral("qrc:/qt/qml/Quorline/GitActions/CommitDialogView.qml")), dialog);
}

void open_default_ref_dialog(FrameModel& frame, const git::DefaultRefPrompt& prompt) {
  QPointer<Workspace> ws(frame.workspace());
  auto* dialog = new DefaultRefDialog(prompt, [ws, action = prompt.action](bool create_branch) {
    if (ws) ws->run_git_action(action, std::nullopt, {}, create_branch);
  });
  frame.frame_dialog_model()->show(QString::fromStdString(prompt.title), 576,
                                   QUrl(QStringLiteral("qrc:/qt/qml/Quorline/GitActions/DefaultRefDialogView.qml")),
                                   dialog);
}

void GitActionsFeature::attach(FeatureHost& host) {
  FrameModel& frame = host.frame();
  Workspace* ws = frame.workspace();
  if (!ws) return;
  QPointer<FrameModel> guard(&frame);
  ws->set_git_dialogs({[guard](const std::string&, const git::RepoStatus& status) {
                         if (guard) open_commit_dialog(*guard, status);
                       },
                       [guard](const git::DefaultRefPrompt& prompt) {
                         if (guard) open_default_ref_dialog(*guard, prompt);
                       }});
}

}  // namespace qc::ui
