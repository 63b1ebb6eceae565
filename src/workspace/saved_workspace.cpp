#include "workspace/saved_workspace.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "workspace/delegation_links.h"
#include "workspace/thread_head.h"
#include "workspace/thread_heads.h"

namespace qc {

namespace {
constexpr std::uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
}  // namespace

void ContentHash::mix(std::uint64_t word) { h_ = rotl(h_ ^ rotl(word * k2, 31) * k1, 27) * k1 + k2; }

void ContentHash::add(std::string_view piece) {
  if (piece.empty()) return;
  // A word at a time: the writer hashes every thread it might save, the reader every file.
  size_ += piece.size();
  std::size_t i = 0;
  if (tail_size_ > 0) {
    const std::size_t n = std::min(piece.size(), 8 - tail_size_);
    std::memcpy(tail_ + tail_size_, piece.data(), n);
    tail_size_ += n;
    i = n;
    if (tail_size_ < 8) return;
    std::uint64_t word;
    std::memcpy(&word, tail_, 8);
    mix(word);
    tail_size_ = 0;
  }
  for (; i + 8 <= piece.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, piece.data() + i, 8);
    mix(word);
  }
  tail_size_ = piece.size() - i;
  std::memcpy(tail_, piece.data() + i, tail_size_);
}

std::uint64_t ContentHash::finish() const {
  ContentHash last = *this;
  std::uint64_t tail = 0;
  std::memcpy(&tail, tail_, tail_size_);
  last.mix(tail ^ (std::uint64_t(tail_size_) << 56));
  last.mix(size_);
  std::uint64_t h = last.h_;
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  return h;
}

std::uint64_t content_hash(std::string_view bytes) {
  ContentHash hash;
  hash.add(bytes);
  return hash.finish();
}

namespace {

// The whole record with its items made: a thread that was working (its restore adds to its
// items) or a file the summary reader cannot take. `head` gets the head of the file read.
ThreadParse read_whole(std::string_view text, const ThreadTextRelease& release, std::optional<RestoredThread>& out,
                       std::optional<ThreadHead>& head) {
  auto parsed = SavedThread::parse_padded(text, release);
  if (!parsed) return {std::nullopt, std::move(parsed.error)};
  RestoredThread thread;
  thread.record = std::move(*parsed.value);
  ItemsSummary summary = summarize_items(thread.record.items);
  thread.items.reserve(thread.record.items.size() + 1);
  for (auto& item : thread.record.items) thread.items.push_back(restore_item(std::move(item), false));
  for (std::size_t i = 0; i < thread.items.size(); ++i) {
    const auto* tool = thread.items[i].as<item::Tool>();
    if (!tool || !tool->result || !is_delegate_task_call(tool->name)) continue;
    if (auto child = child_thread_id_in_result(*tool->result)) thread.delegations.emplace_back(i, std::move(*child));
  }
  // The saved form is not needed again: the session keeps its own.
  std::vector<SavedItem>().swap(thread.record.items);
  head = ThreadHead{thread.record, std::move(summary)};
  std::string id = thread.record.id;
  out = std::move(thread);
  return {std::move(id), {}};
}

// A thread whose items stay in its file.
RestoredThread restore_from_head(ThreadHead head, const std::filesystem::path& file) {
  RestoredThread thread;
  thread.record = std::move(head.record);
  thread.delegations = std::move(head.items.delegations);
  thread.on_disk = ItemsOnDisk{file, std::move(head.items)};
  return thread;
}

}  // namespace

SavedWorkspace read_saved_workspace(const ParallelFor& parallel, const ParallelFor& quick) {
  SavedWorkspace saved;
  saved.state = load_app_state();
  const std::string active = saved.state.active.value_or(std::string());
  // The thread the last run ended on opens at once, and a working one adds to its items as it is
  // restored: both are read whole here rather than on the UI thread.
  auto read_whole_at_start = [&](const SavedThread& record) { return record.working || record.id == active; };
  const ThreadHeads kept_heads = ThreadHeads::load();
  std::vector<std::optional<RestoredThread>> read;
  std::vector<std::optional<ThreadHead>> heads;  // of the files read, for the heads kept next time
  std::vector<char> from_kept;
  std::vector<std::filesystem::path> paths;
  ThreadFileReuse reuse;
  reuse.quick = quick;
  reuse.take = [&](std::size_t index, const FileStamp& stamp) -> std::optional<std::string> {
    auto head = kept_heads.find(paths[index].filename().native(), stamp);
    if (!head || read_whole_at_start(head->record)) return std::nullopt;
    std::string id = head->record.id;
    read[index] = restore_from_head(std::move(*head), paths[index]);
    from_kept[index] = 1;
    return id;
  };
  auto kept = list_thread_files(
      [&](std::size_t count) {
        read.resize(count);
        heads.resize(count);
        from_kept.assign(count, 0);
      },
      [&](std::size_t index, std::string_view text, const ThreadTextRelease& release) -> ThreadParse {
        // The store leaves room past the text: read in place.
        static_assert(json::read_padding <= thread_text_spare);
        auto head = read_thread_head(text);
        if (!head || read_whole_at_start(head->record)) return read_whole(text, release, read[index], heads[index]);
        heads[index] = head;
        std::string id = head->record.id;
        read[index] = restore_from_head(std::move(*head), paths[index]);
        return {std::move(id), {}};
      },
      parallel, &paths, &reuse);
  saved.threads.reserve(kept.size());
  for (std::size_t index : kept) {
    const std::string name = paths[index].filename().native();
    if (from_kept[index]) {
      saved.heads.take_entry(kept_heads, name);
      ++saved.heads_taken;
    } else if (heads[index] && reuse.read_stamps[index]) {
      saved.heads.put(name, *reuse.read_stamps[index], *heads[index]);
    }
    saved.threads.push_back(std::move(*read[index]));
  }
  saved.heads_changed = !saved.heads.same_entries(kept_heads);
  return saved;
}

}  // namespace qc
