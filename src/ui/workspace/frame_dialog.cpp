#include "ui/workspace/frame_dialog.h"

namespace qc::ui {

void DialogContent::press(const QString& id) {
  for (const auto& b : buttons()) {
    if (b.id != id) continue;
    if (!b.enabled) return;
    emit closeRequested();
    pressed(id);
    return;
  }
}

FrameDialogModel::~FrameDialogModel() { delete content_.data(); }

void FrameDialogModel::show(QString title, int width, QUrl component, DialogContent* content) {
  if (!content_) emit opening();
  dismiss();
  title_ = std::move(title);
  width_ = width;
  component_ = std::move(component);
  content_ = content;
  content->setParent(this);
  connect(content, &DialogContent::closeRequested, this, &FrameDialogModel::dismiss);
  emit changed();
}

void FrameDialogModel::dismiss() {
  if (!content_) return;
  DialogContent* old = content_;
  content_ = nullptr;
  component_ = QUrl();
  disconnect(old, nullptr, this, nullptr);
  // The view may still be inside a handler of the old content.
  old->deleteLater();
  emit changed();
}

}  // namespace qc::ui
