// A restored thread's items, read from its file the first time something needs them.
#include "session/session.h"

#include "store/thread_files.h"

namespace qc {

bool Session::ensure_items() {
  if (!items_on_disk_) return true;
  const std::filesystem::path file = items_on_disk_->file;
  Items read;
  bool unreadable = false;
  const auto parsed_id = read_thread_file(
      file,
      [&](std::string_view text) -> ThreadParse {
        auto parsed = SavedThread::parse_padded(text);
        if (!parsed) return {std::nullopt, std::move(parsed.error)};
        // Another record put in its place since start-up is not this thread's.
        if (parsed.value->id != id) return {std::nullopt, "the file now holds thread `" + parsed.value->id + "`"};
        read.reserve(parsed.value->items.size() + items.size());
        for (auto& item : parsed.value->items) read.push_back(restore_item(std::move(item), false));
        return {parsed.value->id, {}};
      },
      &unreadable);
  if (!parsed_id) {
    // A file that is there but cannot be read now is tried again at the next need, and the
    // thread is not written meanwhile: its items are still only there. A file that is gone or
    // broken (said on stderr, and set aside before a save replaces it) has nothing more to give.
    if (!unreadable) items_on_disk_.reset();
    return false;
  }
  items_on_disk_.reset();
  // What was added before the file was read came after everything in it.
  read.insert(read.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  items = std::move(read);
  batch_first_added_ = items.size();
  batch_changed_.clear();
  // Views of this thread made before now show the whole list again; nothing of the thread changed.
  ItemChanges changes;
  changes.first_added = items.size();
  changes.all = true;
  emit items_updated(changes);
  return true;
}

bool Session::has_items() const { return !items.empty() || (items_on_disk_ && items_on_disk_->summary.count > 0); }

bool Session::has_first_message() const {
  return (items_on_disk_ && items_on_disk_->summary.has_first_message) || first_user_message_text(items).has_value();
}

}  // namespace qc
