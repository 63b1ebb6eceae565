// A restored thread's items, read from its file the first time something needs them: on the
// jobs for views and the search, at once for whatever must have them now.
#include <condition_variable>
#include <mutex>

#include "jobs/jobs.h"
#include "session/session.h"
#include "store/thread_files.h"

namespace qc {

struct Session::ItemsRead {
  std::optional<std::string> id;  // none: the file could not be read or was no record of this thread
  bool unreadable = false;        // there, but could not be opened now
  Items items;
};

// One background read, shared by its job and the session. The job reads only when nobody took
// the read over before it started; once it has started, a caller that needs the items waits.
struct Session::ItemsLoad {
  enum class Stage { queued, reading, done, taken_over };
  std::mutex mutex;
  std::condition_variable finished;
  Stage stage = Stage::queued;
  ItemsRead read;
};

// Runs on any thread: reports a broken file as start-up does.
Session::ItemsRead Session::read_items_file(const std::filesystem::path& file, const std::string& thread_id) {
  Session::ItemsRead out;
  out.id = read_thread_file(
      file,
      [&](std::string_view text) -> ThreadParse {
        auto parsed = SavedThread::parse_padded(text);
        if (!parsed) return {std::nullopt, std::move(parsed.error)};
        // Another record put in its place since start-up is not this thread's.
        if (parsed.value->id != thread_id)
          return {std::nullopt, "the file now holds thread `" + parsed.value->id + "`"};
        out.items.reserve(parsed.value->items.size() + 1);
        for (auto& item : parsed.value->items) out.items.push_back(restore_item(std::move(item), false));
        return {parsed.value->id, {}};
      },
      &out.unreadable);
  if (!out.id) Items().swap(out.items);
  return out;
}

bool Session::ensure_items() {
  if (!items_on_disk_) return true;
  if (std::shared_ptr<ItemsLoad> load = std::exchange(items_load_, nullptr)) {
    std::unique_lock lock(load->mutex);
    if (load->stage == ItemsLoad::Stage::queued) {
      // Not started: read here rather than wait behind other jobs.
      load->stage = ItemsLoad::Stage::taken_over;
    } else {
      load->finished.wait(lock, [&] { return load->stage == ItemsLoad::Stage::done; });
      ItemsRead read = std::move(load->read);
      load->stage = ItemsLoad::Stage::taken_over;
      lock.unlock();
      const bool ok = take_read_items(std::move(read));
      emit items_loading_changed();
      return ok;
    }
    lock.unlock();
    const bool ok = take_read_items(read_items_file(items_on_disk_->file, id));
    emit items_loading_changed();
    return ok;
  }
  return take_read_items(read_items_file(items_on_disk_->file, id));
}

void Session::load_items_in_background() {
  if (!items_on_disk_ || items_load_) return;
  if (!services_->jobs) {
    ensure_items();
    return;
  }
  auto load = std::make_shared<ItemsLoad>();
  items_load_ = load;
  auto work = [load, file = items_on_disk_->file, thread_id = id] {
    {
      std::lock_guard lock(load->mutex);
      if (load->stage != ItemsLoad::Stage::queued) return;
      load->stage = ItemsLoad::Stage::reading;
    }
    ItemsRead read = read_items_file(file, thread_id);
    {
      std::lock_guard lock(load->mutex);
      load->read = std::move(read);
      load->stage = ItemsLoad::Stage::done;
    }
    load->finished.notify_all();
  };
  services_->jobs->run(this, std::move(work), [this, load] { finish_items_load(load); });
  emit items_loading_changed();
}

void Session::finish_items_load(const std::shared_ptr<ItemsLoad>& load) {
  if (items_load_ != load) return;  // ensure_items took it over
  items_load_.reset();
  ItemsRead read;
  {
    std::lock_guard lock(load->mutex);
    read = std::move(load->read);
    load->stage = ItemsLoad::Stage::taken_over;
  }
  if (items_on_disk_) take_read_items(std::move(read));
  emit items_loading_changed();
}

void Session::drop_items_load() {
  if (!items_load_) return;
  std::lock_guard lock(items_load_->mutex);
  if (items_load_->stage == ItemsLoad::Stage::queued) items_load_->stage = ItemsLoad::Stage::taken_over;
}

bool Session::take_read_items(ItemsRead read) {
  if (!read.id) {
    // A file that is there but cannot be read now is tried again at the next need, and the
    // thread is not written meanwhile: its items are still only there. A file that is gone or
    // broken (said on stderr, and set aside before a save replaces it) has nothing more to give.
    if (!read.unreadable) items_on_disk_.reset();
    return false;
  }
  items_on_disk_.reset();
  // What was added before the file was read came after everything in it.
  read.items.insert(read.items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  items = std::move(read.items);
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
