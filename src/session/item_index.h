#pragma once
// What a thread's items say that is asked for on every update (whether the user is waited for,
// what changed in kind), kept up to date from each update's changes instead of a walk over a
// long thread each time.

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "timeline/timeline_helpers.h"

namespace qc {

// A question without an answer, or a tool call whose permission request has not been answered.
bool is_open_request(const TimelineItem& item);

class ItemIndex {
 public:
  // Brings the index up to `items`: `changed` are earlier items that changed, items from
  // `first_added` on are new. The same changes may be given again. A list shorter than the one
  // seen last is read again whole.
  void update(const Items& items, const std::set<std::size_t>& changed, std::size_t first_added);
  // The items that wait for the user, ascending.
  const std::vector<std::size_t>& open_requests() const { return open_; }
  // Whether, since the last call, anything but the text of replies changed: an item added,
  // removed or put in another's place, or a change to an item that is not a reply.
  bool take_others_changed();

 private:
  void read(const Items& items, std::size_t i);
  std::vector<std::size_t> open_;
  std::vector<std::uint8_t> kinds_;  // each item's kind when last read
  bool others_changed_ = false;
};

}  // namespace qc
