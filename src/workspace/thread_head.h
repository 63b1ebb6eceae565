#pragma once
// A thread file read for the lists only: its record without the items, and what the lists need
// of the items, found by walking them without making them.

#include <optional>
#include <string_view>
#include <vector>

#include "records/saved_thread.h"
#include "session/items_on_disk.h"

namespace qc {

struct ThreadHead {
  SavedThread record;  // `items` empty
  ItemsSummary items;
};

// `text` is followed by at least json::read_padding readable bytes. None when the text is not an
// object with one "items" array of objects, or the rest is not a record: the caller reads the
// file whole, which says what is wrong with it. Faults inside the items that a walk does not
// see are found when the items are read.
std::optional<ThreadHead> read_thread_head(std::string_view text);

// What read_thread_head finds in the items of a file that holds these items.
ItemsSummary summarize_items(const std::vector<SavedItem>& items);

}  // namespace qc
