#pragma once
// The persisted form of one thread: the content of its thread file `threads/<id>.json`.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "records/delegation.h"
#include "records/pull_request.h"
#include "records/queued_message.h"
#include "records/record_reader.h"
#include "records/saved_item.h"
#include "records/turn_changes.h"
#include "records/worktree.h"

namespace simdjson::dom {
class element;
}

namespace qc {

// Fields in the order they are written (and given in the array form). Times are milliseconds
// since the Unix epoch (record_time.h converts).
struct SavedThread {
  std::string id;
  std::string instance;  // id of the provider instance that runs the agent
  Provider provider = Provider::Claude;
  std::string title;
  bool title_custom = false;
  std::filesystem::path project;
  std::filesystem::path cwd;
  std::optional<Worktree> worktree;
  std::optional<WorktreePlan> pending_worktree;
  std::optional<PullRequest> pull_request;
  std::optional<std::string> branch;
  std::optional<std::string> resume_id;
  std::optional<std::string> model;
  std::optional<std::string> active_model;
  std::string permission_mode = "default";  // free text; unknown texts restore as "default"
  std::string reasoning = "default";        // likewise
  bool fast_mode = false;
  double total_cost = 0;  // US dollars; a non-finite value is written as 0
  std::optional<std::uint64_t> context_tokens;
  std::optional<std::uint64_t> context_window;
  std::uint64_t created = 0;
  std::uint64_t updated = 0;
  std::uint64_t last_message = 0;
  bool settled = false;
  bool pinned = false;
  std::optional<std::uint64_t> snoozed_until;
  std::optional<std::uint64_t> settled_at;
  bool unread = false;
  bool woke = false;
  bool auto_settle = true;
  bool archived = false;
  std::optional<std::uint64_t> limit_resets;
  std::optional<std::uint64_t> resume_at;
  std::vector<QueuedMessage> queue;
  bool working = false;
  std::vector<SavedItem> items;
  std::vector<TurnChangesEntry> turn_changes;  // (index of the turn_end item, its changes)
  std::optional<Delegation> delegation;        // the key is left out when absent

  bool operator==(const SavedThread&) const = default;

  struct Bytes {
    std::optional<std::string> bytes;  // one compact JSON object, no final line break
    std::string error;                 // "path contains invalid UTF-8 characters"
    explicit operator bool() const { return bytes.has_value(); }
  };

  // The record as the thread file holds it. Fails only for a path that is not UTF-8.
  Bytes serialize() const;
  // Appends the compact object to `out`; on failure `out` is left as it was. With `splices`,
  // long texts are left out for the caller to stream in (records::TextSplice).
  [[nodiscard]] json::Error serialize(std::string& out, std::vector<records::TextSplice>* splices = nullptr) const;

  // `parse` reads the whole content of a thread file (one JSON value, then only white space);
  // its errors carry the line and column of the fault.
  QC_RECORD_READERS(SavedThread)
  // The same for a text followed by at least json::read_padding readable bytes of any value
  // (a thread file as the store reads it): read in place, not copied first. `release` as
  // json::ReadOptions::release_text (an error found after it has no line and column).
  static RecordResult<SavedThread> parse_padded(std::string_view text, const std::function<void()>& release = nullptr);
};

namespace records {
extern const Shape saved_thread_shape;
}  // namespace records

records::Status take(json::Value& v, SavedThread& out);
// The same from simdjson's document of a text that json::read reads alike (json::TakeDocument):
// what it reads, it reads as `take` does; anything else fails, without a message worth showing.
records::Status take_document(const simdjson::dom::element& root, SavedThread& out);

}  // namespace qc
