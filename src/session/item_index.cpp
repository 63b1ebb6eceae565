#include "session/item_index.h"

#include <algorithm>

namespace qc {

bool is_open_request(const TimelineItem& item) {
  if (const auto* q = item.as<item::Question>()) return !q->answer;
  const auto* t = item.as<item::Tool>();
  return t && t->permission && t->permission->permission == PermissionState::Pending;
}

void ItemIndex::read(const Items& items, std::size_t i) {
  const auto kind = static_cast<std::uint8_t>(items[i].kind.index());
  if (i >= kinds_.size()) {
    kinds_.resize(i + 1, kind);
    others_changed_ = true;
  } else if (kinds_[i] != kind) {
    kinds_[i] = kind;
    others_changed_ = true;
  }
  if (!items[i].is<item::Assistant>()) others_changed_ = true;
  const auto at = std::lower_bound(open_.begin(), open_.end(), i);
  const bool listed = at != open_.end() && *at == i;
  if (is_open_request(items[i])) {
    if (!listed) open_.insert(at, i);
  } else if (listed) {
    open_.erase(at);
  }
}

void ItemIndex::update(const Items& items, const std::set<std::size_t>& changed, std::size_t first_added) {
  if (items.size() < kinds_.size()) {
    // Items went away: whatever stood where is read again.
    kinds_.clear();
    open_.clear();
    others_changed_ = true;
    first_added = 0;
  }
  for (std::size_t c : changed)
    if (c < items.size() && c < first_added) read(items, c);
  // Items past the last seen are new whatever the update says.
  for (std::size_t i = std::min({first_added, kinds_.size(), items.size()}); i < items.size(); ++i) read(items, i);
}

bool ItemIndex::take_others_changed() {
  const bool was = others_changed_;
  others_changed_ = false;
  return was;
}

}  // namespace qc
