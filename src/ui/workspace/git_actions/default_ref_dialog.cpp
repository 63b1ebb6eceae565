#include "ui/workspace/git_actions/default_ref_dialog.h"

namespace qc::ui {

DefaultRefDialog::DefaultRefDialog(git::DefaultRefPrompt prompt, Run run, QObject* parent)
    : DialogContent(parent), prompt_(std::move(prompt)), run_(std::move(run)) {}

QList<DialogButtonView> DefaultRefDialog::buttons() const {
  return {{QStringLiteral("default-abort"), QStringLiteral("Abort"), false, true},
          {QStringLiteral("default-continue"), QString::fromStdString(prompt_.continue_label), false, true},
          {QStringLiteral("default-feature"), QStringLiteral("Check out feature branch & continue"), true, true}};
}

void DefaultRefDialog::pressed(const QString& id) {
  if (!run_ || id == QLatin1String("default-abort")) return;
  run_(id == QLatin1String("default-feature"));
}

}  // namespace qc::ui
