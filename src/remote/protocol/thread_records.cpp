// The thread records' descriptions: members in written order, each defaulted when missing.
#include "remote/protocol/thread_records.h"

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace thread_records {

using P = Presence;
using TS = ThreadSummary;
using TD = ThreadDetail;

// (position of the turn's `turn_end` item, its changes) pairs.
struct TurnChangesKind {
  static Error read(const Value& v, std::vector<TurnChangesEntry>& out) {
    Value copy = v;
    if (frame_has_repeats() && copy.is_array())
      for (auto& element : copy)
        if (auto e = settle_repeats(element, &records::turn_changes_entry_shape)) return e;
    std::vector<TurnChangesEntry> entries;
    if (auto status = take(copy, entries)) return std::move(status->message);
    out = std::move(entries);
    return std::nullopt;
  }
  static Error write(std::string& out, const std::vector<TurnChangesEntry>& in) {
    serialize_turn_changes(out, in);
    return std::nullopt;
  }
};

using Queue = List<QueuedMessage, Outside<QueuedMessage, records::queued_message_shape>>;
using OptPullRequest = Opt<Outside<PullRequest, records::pull_request_shape>, PullRequest>;

constexpr std::array<Member<TS>, 21> kSummary{
    member<&TS::id, Text>("id", P::defaulted),
    member<&TS::project, Path>("project", P::defaulted),
    member<&TS::title, Text>("title", P::defaulted),
    member<&TS::provider, ProviderKind>("provider", P::defaulted),
    member<&TS::instance, Text>("instance", P::defaulted),
    member<&TS::model, OptText>("model", P::defaulted),
    member<&TS::permission_mode, Text>("permission_mode", P::defaulted),
    member<&TS::reasoning, Text>("reasoning", P::defaulted),
    member<&TS::fast_mode, Flag>("fast_mode", P::defaulted),
    member<&TS::status, Text>("status", P::defaulted),
    member<&TS::attention, Flag>("attention", P::defaulted),
    member<&TS::settled, Flag>("settled", P::defaulted),
    member<&TS::pinned, Flag>("pinned", P::defaulted),
    member<&TS::snoozed_until, OptU64>("snoozed_until", P::defaulted),
    member<&TS::created, U64>("created", P::defaulted),
    member<&TS::updated, U64>("updated", P::defaulted),
    member<&TS::last_message, U64>("last_message", P::defaulted),
    member<&TS::branch, OptText>("branch", P::defaulted),
    member<&TS::total_cost, Money>("total_cost", P::defaulted),
    member<&TS::has_items, Flag>("has_items", P::defaulted),
    Member<TS>{"parent", P::defaulted,
               [](const Value& v, TS& out) -> Error { return OptText::read(v, out.parent); },
               [](std::string& o, const TS& in) -> Error { return OptText::write(o, in.parent); },
               [](const TS& in) { return !in.parent.has_value(); }},
};

constexpr std::array<Member<RemoteTask>, 3> kTask{
    member<&RemoteTask::task_id, Text>("task_id", P::defaulted),
    member<&RemoteTask::description, Text>("description", P::defaulted),
    member<&RemoteTask::elapsed_ms, U64>("elapsed_ms", P::defaulted)};

constexpr std::array<Member<TD>, 14> kDetail{
    member<&TD::cwd, Path>("cwd", P::defaulted),
    member<&TD::active_model, OptText>("active_model", P::defaulted),
    member<&TD::thinking, Flag>("thinking", P::defaulted),
    member<&TD::preparing, Flag>("preparing", P::defaulted),
    member<&TD::turn_elapsed_ms, OptU64>("turn_elapsed_ms", P::defaulted),
    member<&TD::context_tokens, OptU64>("context_tokens", P::defaulted),
    member<&TD::context_window, OptU64>("context_window", P::defaulted),
    member<&TD::queue, Queue>("queue", P::defaulted),
    member<&TD::limit_resets, OptU64>("limit_resets", P::defaulted),
    member<&TD::resume_at, OptU64>("resume_at", P::defaulted),
    member<&TD::pending_worktree, Flag>("pending_worktree", P::defaulted),
    member<&TD::pull_request, OptPullRequest>("pull_request", P::defaulted),
    member<&TD::turn_changes, TurnChangesKind>("turn_changes", P::defaulted),
    member<&TD::background_tasks, List<RemoteTask, Record<RemoteTask>>>("background_tasks", P::defaulted)};

}  // namespace thread_records
}  // namespace wire

namespace tr = wire::thread_records;

json::Error ThreadSummary::serialize(std::string& out) const {
  return wire::write_record(out, std::span<const wire::Member<ThreadSummary>>(tr::kSummary), *this);
}
RecordResult<ThreadSummary> ThreadSummary::deserialize(const json::Value& value) {
  return wire::read_record(value, std::span<const wire::Member<ThreadSummary>>(tr::kSummary), "struct ThreadSummary");
}

void RemoteTask::serialize(std::string& out) const {
  (void)wire::write_record(out, std::span<const wire::Member<RemoteTask>>(tr::kTask), *this);
}
RecordResult<RemoteTask> RemoteTask::deserialize(const json::Value& value) {
  return wire::read_record(value, std::span<const wire::Member<RemoteTask>>(tr::kTask), "struct RemoteTask");
}

json::Error ThreadDetail::serialize(std::string& out) const {
  return wire::write_record(out, std::span<const wire::Member<ThreadDetail>>(tr::kDetail), *this);
}
RecordResult<ThreadDetail> ThreadDetail::deserialize(const json::Value& value) {
  return wire::read_record(value, std::span<const wire::Member<ThreadDetail>>(tr::kDetail), "struct ThreadDetail");
}

}  // namespace qc::remote
