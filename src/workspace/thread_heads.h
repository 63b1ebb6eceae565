#pragma once
// The threads' heads kept from the last run: for each thread file (by its name in threads/) the
// head read from it or written into it, with the stamp the file had then. A start takes a head
// instead of reading its file only while the file's stamp is still that one; any other file is
// read. Kept in "thread-heads.json" in the data folder, replaced whole, atomically: a line with
// the version, then one line per file, each one compact JSON object ending in a line break.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/file_stamp.h"
#include "workspace/thread_head.h"

namespace qc {

class ThreadHeads {
 public:
  // Bumped whenever what an entry holds changes meaning: a file of another version is not read.
  static constexpr int kVersion = 1;

  // "thread-heads.json" in the data folder; none without one.
  static std::optional<std::filesystem::path> file();
  // The kept heads, none when the file is missing, unreadable, broken or of another version.
  static ThreadHeads load();
  // The same from the file's text and its own stamp (tests).
  static ThreadHeads from_text(std::string_view text, const FileStamp& own);

  // The head kept for `name` when it was taken from a file of exactly this stamp. Safe to call
  // from several threads at once.
  std::optional<ThreadHead> find(std::string_view name, const FileStamp& stamp) const;
  // Keeps the head of `name` taken from a file of this stamp. `failed` when the head cannot be
  // written (a path that is not UTF-8), and then nothing is kept for it; `same_head` when only
  // the stamp is new.
  enum class Put { failed, same_head, new_head };
  Put put(const std::string& name, const FileStamp& stamp, const ThreadHead& head) {
    return put(name, stamp, head.record, head.items);
  }
  // The same with the record (its `items` empty) and the summary apart.
  Put put(const std::string& name, const FileStamp& stamp, const SavedThread& record, const ItemsSummary& items);
  // Keeps the entry another set holds for `name`, as it is.
  void take_entry(const ThreadHeads& from, const std::string& name);
  void erase(const std::string& name);

  std::size_t size() const { return entries_.size(); }
  bool contains(const std::string& name) const { return entries_.count(name) != 0; }
  bool same_entries(const ThreadHeads& other) const { return entries_ == other.entries_; }

  std::string to_text() const;
  // Replaces the file with to_text(); false when it could not be written.
  bool save() const;

 private:
  // `text` has room for a reader's padding past its end.
  static ThreadHeads from_padded_text(std::shared_ptr<const std::string> text, const FileStamp& own);

  struct Entry {
    FileStamp stamp;
    // Its JSON object, the record last, inside `text`; readable padding follows it there. Entries
    // read from the file share its text, so taking one over copies no bytes.
    std::shared_ptr<const std::string> text;
    std::string_view line;
    bool operator==(const Entry& other) const { return stamp == other.stamp && line == other.line; }
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace qc
