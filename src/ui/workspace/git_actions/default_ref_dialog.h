#pragma once
// The question before a quick action pushes from the default branch: abort, continue on it, or
// run the same action on a new feature branch.

#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "git/quick_actions.h"
#include "ui/workspace/frame_dialog.h"

namespace qc::ui {

// The base named in full: QML's type registrar finds a base class only by its qualified name.
class DefaultRefDialog : public qc::ui::DialogContent {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the git quick actions")
  Q_PROPERTY(QString body READ body CONSTANT)

 public:
  // `run` starts the action, on a new feature branch when asked.
  using Run = std::function<void(bool create_branch)>;
  DefaultRefDialog(git::DefaultRefPrompt prompt, Run run, QObject* parent = nullptr);

  QList<DialogButtonView> buttons() const override;
  QString body() const { return QString::fromStdString(prompt_.body); }
  const git::DefaultRefPrompt& prompt() const { return prompt_; }

 protected:
  void pressed(const QString& id) override;

 private:
  git::DefaultRefPrompt prompt_;
  Run run_;
};

}  // namespace qc::ui
