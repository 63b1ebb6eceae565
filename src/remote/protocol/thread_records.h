#pragma once
// What a host tells its clients about a thread: its summary (what lists show), its live detail
// (for the clients that follow it) and the agent's background tasks. Times are milliseconds
// since the Unix epoch. Read leniently: every member may be missing and takes its default, but
// a member of the wrong kind, null included where none is allowed, fails the record.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/provider.h"
#include "records/pull_request.h"
#include "records/queued_message.h"
#include "records/record_types.h"
#include "records/turn_changes.h"

namespace qc::remote {

struct ThreadSummary {
  std::string id;
  std::filesystem::path project;
  std::string title;
  Provider provider = Provider::Claude;
  std::string instance;
  std::optional<std::string> model;
  std::string permission_mode;  // the host's wire text; any other text is the client's to map
  std::string reasoning;
  bool fast_mode = false;
  std::string status;  // "starting", "idle", "working", "exited"
  bool attention = false;
  bool settled = false;
  bool pinned = false;
  std::optional<std::uint64_t> snoozed_until;
  std::uint64_t created = 0;
  std::uint64_t updated = 0;
  std::uint64_t last_message = 0;
  std::optional<std::string> branch;
  double total_cost = 0.0;  // US dollars; written as 0 when not finite
  bool has_items = false;
  std::optional<std::string> parent;  // left out of the object when none

  bool operator==(const ThreadSummary&) const = default;

  // Appends the compact object; fails, writing nothing, when `project` is not UTF-8.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  static RecordResult<ThreadSummary> deserialize(const json::Value& value);
};

struct RemoteTask {
  std::string task_id;
  std::string description;
  std::uint64_t elapsed_ms = 0;

  bool operator==(const RemoteTask&) const = default;

  void serialize(std::string& out) const;
  static RecordResult<RemoteTask> deserialize(const json::Value& value);
};

struct ThreadDetail {
  std::filesystem::path cwd;
  std::optional<std::string> active_model;
  bool thinking = false;
  bool preparing = false;
  std::optional<std::uint64_t> turn_elapsed_ms;  // none when no turn runs
  std::optional<std::uint64_t> context_tokens;
  std::optional<std::uint64_t> context_window;
  std::vector<QueuedMessage> queue;
  std::optional<std::uint64_t> limit_resets;
  std::optional<std::uint64_t> resume_at;
  bool pending_worktree = false;
  std::optional<PullRequest> pull_request;
  std::vector<TurnChangesEntry> turn_changes;  // (index of the turn's `turn_end` item, changes)
  std::vector<RemoteTask> background_tasks;

  bool operator==(const ThreadDetail&) const = default;

  // Appends the compact object; fails, writing nothing, when `cwd` or a queued attachment's
  // path is not UTF-8.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  static RecordResult<ThreadDetail> deserialize(const json::Value& value);
};

}  // namespace qc::remote
