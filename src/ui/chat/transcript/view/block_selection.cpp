// The selection across a reply's blocks, held here so a drag from one block into the next
// selects both, and a copy takes the whole selected text.
#include <QClipboard>
#include <QGuiApplication>

#include "ui/chat/transcript/view/transcript_model.h"

namespace qc::transcript {

std::size_t BlockListModel::block_length(std::size_t block) const {
  if (block >= doc_.size()) return 0;
  return static_cast<std::size_t>(QString::fromStdString(block_plain_text(this->block(block))).size());
}

void BlockListModel::selectFrom(int block, int pos) {
  if (block < 0 || block >= rowCount()) return;
  const TextPoint p{static_cast<std::size_t>(block), static_cast<std::size_t>(std::max(pos, 0))};
  selection_ = MessageSelection{p, p};
  emit selectionChanged();
}

void BlockListModel::selectTo(int block, int pos) {
  if (!selection_ || rowCount() == 0) return;
  block = std::clamp(block, 0, rowCount() - 1);
  const TextPoint p{static_cast<std::size_t>(block), static_cast<std::size_t>(std::max(pos, 0))};
  if (selection_->focus == p) return;
  selection_->focus = p;
  emit selectionChanged();
}

void BlockListModel::selectAll() {
  if (rowCount() == 0) return;
  const std::size_t last = doc_.size() - 1;
  selection_ = MessageSelection{{0, 0}, {last, block_length(last)}};
  emit selectionChanged();
}

void BlockListModel::clearSelection() {
  if (!selection_) return;
  selection_.reset();
  emit selectionChanged();
}

QVariantList BlockListModel::selectionIn(int block) const {
  if (!selection_ || block < 0 || block >= rowCount()) return {0, 0};
  const auto [start, end] = selection_->range_in(static_cast<std::size_t>(block), block_length(block));
  return {static_cast<int>(start), static_cast<int>(end)};
}

QString BlockListModel::selectedText() const {
  if (!selection_) return {};
  return QString::fromStdString(selected_text(doc_.size(), [this](std::size_t b) { return block(b); }, *selection_));
}

bool BlockListModel::copySelection() const {
  const QString text = selectedText();
  if (text.isEmpty()) return false;
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  return true;
}

}  // namespace qc::transcript
