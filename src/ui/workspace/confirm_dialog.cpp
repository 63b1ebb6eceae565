#include "ui/workspace/confirm_dialog.h"

#include "workspace/confirm_prompts.h"

namespace qc::ui {

void ConfirmDialogModel::open(std::string_view message, bool destructive, Action action) {
  open(message, destructive, std::move(action), nullptr);
}

void ConfirmDialogModel::open(std::string_view message, bool destructive, Action action, Action on_cancel) {
  const ConfirmMessage body = confirm_message(message);
  open_ = true;
  title_ = QString::fromStdString(body.title);
  // A single question still says why the dialog is there.
  description_ = QString::fromStdString(body.detail.value_or("This action requires your confirmation."));
  destructive_ = destructive;
  action_ = std::make_shared<Action>(std::move(action));
  on_cancel_ = on_cancel ? std::make_shared<Action>(std::move(on_cancel)) : nullptr;
  emit changed();
}

void ConfirmDialogModel::confirm() {
  if (!open_) return;
  // Closed before the action runs: an action that opens the next question keeps it open.
  std::shared_ptr<Action> action = std::move(action_);
  on_cancel_.reset();
  open_ = false;
  emit changed();
  if (action && *action) (*action)();
}

void ConfirmDialogModel::cancel() {
  if (!open_) return;
  action_.reset();
  std::shared_ptr<Action> on_cancel = std::move(on_cancel_);
  open_ = false;
  emit changed();
  if (on_cancel && *on_cancel) (*on_cancel)();
}

}  // namespace qc::ui
