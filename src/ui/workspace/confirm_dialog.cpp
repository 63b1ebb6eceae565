#include "ui/workspace/confirm_dialog.h"

#include <utility>

#include "workspace/confirm_prompts.h"

namespace qc::ui {

void ConfirmDialogModel::open(std::string_view message, bool destructive, Action action, Action declined,
                              const ConfirmButtons& buttons) {
  // A question it replaces runs neither answer: a "no" can itself act (remove the project but keep
  // its worktree), and the user gave none.
  declined_ = {};
  if (!open_) emit opening();
  const ConfirmMessage body = confirm_message(message);
  open_ = true;
  title_ = QString::fromStdString(body.title);
  // A single question still says why the dialog is there.
  description_ = QString::fromStdString(body.detail.value_or("This action requires your confirmation."));
  destructive_ = destructive;
  buttons_ = buttons;
  action_ = std::make_shared<Action>(std::move(action));
  declined_ = std::move(declined);
  emit changed();
}

void ConfirmDialogModel::confirm() {
  if (!open_) return;
  // Closed before the action runs: an action that opens the next question keeps it open.
  std::shared_ptr<Action> action = std::move(action_);
  declined_ = {};
  open_ = false;
  emit changed();
  if (action && *action) (*action)();
}

void ConfirmDialogModel::cancel() {
  if (!open_) return;
  action_.reset();
  Action declined = std::exchange(declined_, {});
  open_ = false;
  emit changed();
  if (declined) declined();
}

}  // namespace qc::ui
