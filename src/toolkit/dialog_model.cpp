#include "toolkit/dialog_model.h"

namespace qc::toolkit {

void DialogModel::show(DialogContent content) {
  if (open_) dismiss();
  content_ = std::move(content);
  open_ = true;
  emit changed();
}

DialogContent DialogModel::take() {
  DialogContent closed = std::move(content_);
  content_ = DialogContent{};
  open_ = false;
  emit changed();
  return closed;
}

void DialogModel::confirm() {
  if (!open_) return;
  DialogContent closed = take();
  if (closed.on_close) closed.on_close();
  if (closed.on_confirm) closed.on_confirm();
}

void DialogModel::dismiss() {
  if (!open_) return;
  DialogContent closed = take();
  if (closed.on_close) closed.on_close();
}

bool DialogModel::handleKey(int key) {
  if (!open_) return false;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: confirm(); return true;
    case Qt::Key_Escape: dismiss(); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
  }
}

}  // namespace qc::toolkit
