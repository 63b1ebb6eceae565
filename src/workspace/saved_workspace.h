#pragma once
// What the last run left on disk, read off the UI thread: state.json and every thread file,
// the files read in parallel. Of most threads only the record without its items is read, with a
// summary of the items for the lists; the items stay in the file until the thread needs them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "records/saved_thread.h"
#include "session/items_on_disk.h"
#include "store/app_state.h"
#include "store/thread_files.h"
#include "timeline/timeline_item.h"
#include "workspace/thread_heads.h"

namespace qc {

struct RestoredThread {
  SavedThread record;  // its `items` moved out into `items`
  std::vector<TimelineItem> items;
  // Set when the items were left in the file (`items` empty): where they are and their summary.
  std::optional<ItemsOnDisk> on_disk;
  // The delegate_task calls among `items` whose results name a child thread (item index, child
  // id), found on the reading thread so the start-up's relinking looks at nothing else.
  std::vector<std::pair<std::size_t, std::string>> delegations;
};

struct SavedWorkspace {
  AppState state;
  std::vector<RestoredThread> threads;  // in the order the threads folder lists them
  // The heads of the files as they are now, for the next start; changed: not the ones found.
  ThreadHeads heads;
  bool heads_changed = false;
  std::size_t heads_taken = 0;  // threads whose kept head stood in for their file
};

// The hash the writer compares bytes by (64-bit, over the bytes eight at a time, then the length).
std::uint64_t content_hash(std::string_view bytes);
// The same hash over bytes that come in pieces (a file streamed out): equal to content_hash of
// the pieces joined.
class ContentHash {
 public:
  void add(std::string_view piece);
  std::uint64_t finish() const;

 private:
  void mix(std::uint64_t word);
  std::uint64_t h_ = 1469598103934665603ull;
  std::uint64_t size_ = 0;
  char tail_[8] = {};  // bytes of a word not yet whole
  std::size_t tail_size_ = 0;
};

// Of a thread whose file still has the stamp the kept heads have for it (ThreadHeads), the
// kept head is taken instead of reading the file; threads read whole stay read whole.
// Never fails: a missing or broken state.json gives the defaults, unreadable thread files are
// passed over and broken ones skipped with their line on stderr (a fault deep in the items may
// only be found once they are read).
// `parallel` spreads the bulk reading of files; `quick`, when given, the rest (the kept heads'
// taking, a few megabytes of files read whole), which need not yield to the window being built.
SavedWorkspace read_saved_workspace(const ParallelFor& parallel = {}, const ParallelFor& quick = {});

}  // namespace qc
