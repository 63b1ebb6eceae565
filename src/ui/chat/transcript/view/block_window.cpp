// Which blocks of a reply a view makes items for, and where each one lies: the blocks near the
// viewport, the others standing in with their estimated or measured heights.
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/chat/transcript/view/transcript_model.h"

namespace qc::transcript {

namespace {
// Made beyond the viewport on each side: what a flick or the wheel reaches before the next frame.
constexpr double kWindowMarginPx = 600;
// A viewport of thin blocks (rules, empty items) still makes no more than this many items.
constexpr std::size_t kWindowMaxBlocks = 400;
// The origin is a multiple of this, which a float holds exactly up to 2^36 px, and the items'
// places from it stay small enough for a float's whole pixels.
constexpr double kWindowOriginStepPx = 4096;
}  // namespace

// ---- BlockWindowModel ----

BlockWindowModel::BlockWindowModel(BlockListModel* blocks) : QAbstractListModel(blocks), blocks_(blocks) {}

int BlockWindowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(last_ - first_);
}

QHash<int, QByteArray> BlockWindowModel::roleNames() const {
  QHash<int, QByteArray> roles = blocks_->roleNames();
  roles.insert(BlockIndexRole, "blockIndex");
  roles.insert(TopRole, "blockY");
  return roles;
}

QVariant BlockWindowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= last_ - first_) return {};
  const std::size_t block = first_ + static_cast<std::size_t>(index.row());
  if (block >= static_cast<std::size_t>(blocks_->rowCount())) return {};
  switch (role) {
    case BlockIndexRole: return static_cast<int>(block);
    case TopRole: return blocks_->layout().top(block) - origin_;
  }
  return blocks_->data(blocks_->index(static_cast<int>(block)), role);
}

void BlockWindowModel::follow_origin() {
  const BlockLayout& layout = blocks_->layout();
  const double top = layout.top(std::min(first_, layout.size()));
  const double origin = std::floor(top / kWindowOriginStepPx) * kWindowOriginStepPx;
  if (origin == origin_) return;
  origin_ = origin;
  if (last_ > first_) emit dataChanged(index(0), index(static_cast<int>(last_ - first_) - 1), {TopRole});
  emit originChanged();
}

void BlockWindowModel::move_to(std::size_t first, std::size_t last) {
  last = std::max(first, last);
  if (first != first_ || last != last_) move_rows(first, last);
  // Heights above may have moved the first block far from the origin even when it stays.
  follow_origin();
}

void BlockWindowModel::move_rows(std::size_t first, std::size_t last) {
  if (last <= first_ || first >= last_ || first_ == last_) {
    // Apart from the blocks it shows: all of them go, the new ones come.
    if (last_ > first_) {
      beginRemoveRows({}, 0, static_cast<int>(last_ - first_) - 1);
      last_ = first_;
      endRemoveRows();
    }
    first_ = last_ = first;
    if (last > first) {
      beginInsertRows({}, 0, static_cast<int>(last - first) - 1);
      last_ = last;
      endInsertRows();
    }
    return;
  }
  if (last < last_) {
    beginRemoveRows({}, static_cast<int>(last - first_), static_cast<int>(last_ - first_) - 1);
    last_ = last;
    endRemoveRows();
  }
  if (first > first_) {
    beginRemoveRows({}, 0, static_cast<int>(first - first_) - 1);
    first_ = first;
    endRemoveRows();
  }
  if (first < first_) {
    beginInsertRows({}, 0, static_cast<int>(first_ - first) - 1);
    first_ = first;
    endInsertRows();
  }
  if (last > last_) {
    beginInsertRows({}, static_cast<int>(last_ - first_), static_cast<int>(last - first_) - 1);
    last_ = last;
    endInsertRows();
  }
}

void BlockWindowModel::blocks_changed(std::size_t first, std::size_t last, const QList<int>& roles) {
  first = std::max(first, first_);
  last = std::min(last, last_);
  if (first >= last) return;
  emit dataChanged(index(static_cast<int>(first - first_)), index(static_cast<int>(last - first_) - 1), roles);
}

// ---- BlockListModel's layout ----

BlockListModel::BlockListModel(QObject* parent) : QAbstractListModel(parent) {}

void BlockListModel::set_windowed(bool on) {
  if (windowed_ == on) return;
  windowed_ = on;
  follow_viewport();
}

void BlockListModel::estimate_from(std::size_t first) {
  for (std::size_t i = first; i < doc_.size(); ++i)
    if (!measured_[i]) layout_.set_height(i, estimate_block_height(doc_.brief(i), metrics_));
}

void BlockListModel::setWidth(double width) {
  if (!(width > 0) || width == metrics_.width) return;
  const double height = layout_.total();
  metrics_.width = width;
  // Heights measured at another width are guesses now; the items there measure again.
  for (std::size_t i = 0; i < measured_.size(); ++i)
    if (i < window_.first() || i >= window_.last()) measured_[i] = false;
  estimate_from(0);
  window_.blocks_changed(window_.first(), window_.last(), {BlockWindowModel::TopRole});
  if (layout_.total() != height) emit contentHeightChanged();
  follow_viewport_later();
}

void BlockListModel::setViewport(double top, double bottom) {
  if (has_viewport_ && top == view_top_ && bottom == view_bottom_) return;
  has_viewport_ = true;
  view_top_ = top;
  view_bottom_ = std::max(top, bottom);
  follow_viewport_later();
}

void BlockListModel::clearViewport() {
  if (!has_viewport_ && !windowed_) return;
  has_viewport_ = false;
  windowed_ = false;
  follow_viewport_later();
}

void BlockListModel::setBlockHeight(int block, double height) {
  if (block < 0 || static_cast<std::size_t>(block) >= layout_.size() || !(height >= 0)) return;
  const auto b = static_cast<std::size_t>(block);
  measured_[b] = true;
  const double delta = height - layout_.height(b);
  if (delta == 0) return;
  const bool above = has_viewport_ && layout_.top(b) + layout_.height(b) <= view_top_;
  layout_.set_height(b, height);
  window_.blocks_changed(b + 1, window_.last(), {BlockWindowModel::TopRole});
  emit contentHeightChanged();
  if (above) {
    // What the user reads stays where it is.
    view_top_ += delta;
    view_bottom_ += delta;
    emit shiftedAbove(delta);
  }
  follow_viewport_later();
}

int BlockListModel::blockAt(double y) const { return static_cast<int>(layout_.block_at(y)); }

double BlockListModel::blockTop(int block) const {
  if (block < 0) return 0;
  return layout_.top(std::min(static_cast<std::size_t>(block), layout_.size()));
}

void BlockListModel::follow_viewport_later() {
  if (follow_queued_) return;
  follow_queued_ = true;
  QTimer::singleShot(0, this, [this] {
    follow_queued_ = false;
    follow_viewport();
  });
}

void BlockListModel::follow_viewport() {
  const std::size_t n = doc_.size();
  if (!has_viewport_) {
    // A reply waits for its view to say where it is; anything else shows all its blocks.
    if (windowed_) window_.move_to(std::min(window_.first(), n), std::min(window_.first(), n));
    else window_.move_to(0, n);
    return;
  }
  const double top = view_top_ - kWindowMarginPx, bottom = view_bottom_ + kWindowMarginPx;
  if (n == 0 || bottom < 0 || top > layout_.total()) {
    const std::size_t at = n == 0 || bottom < 0 ? 0 : n;
    window_.move_to(at, at);
    return;
  }
  const std::size_t first = layout_.block_at(top);
  const std::size_t last = std::min({n, layout_.block_at(bottom) + 1, first + kWindowMaxBlocks});
  window_.move_to(first, last);
}

}  // namespace qc::transcript
