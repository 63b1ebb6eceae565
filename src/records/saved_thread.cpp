#include "records/saved_thread.h"

#include <cmath>

#include "records/record_document.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kSavedThreadFields[] = {
    {"id", Need::required},                                                      // 0
    {"instance", Need::required},                                                // 1
    {"provider", Need::required},                                                // 2
    {"title", Need::required},                                                   // 3
    {"title_custom", Need::defaulted},                                           // 4
    {"project", Need::required},                                                 // 5
    {"cwd", Need::required},                                                     // 6
    {"worktree", Need::optional, &records::worktree_shape},                      // 7
    {"pending_worktree", Need::optional, &records::worktree_plan_shape},         // 8
    {"pull_request", Need::optional, &records::pull_request_shape},              // 9
    {"branch", Need::optional},                                                  // 10
    {"resume_id", Need::optional},                                               // 11
    {"model", Need::optional},                                                   // 12
    {"active_model", Need::optional},                                            // 13
    {"permission_mode", Need::required},                                         // 14
    {"reasoning", Need::required},                                               // 15
    {"fast_mode", Need::required},                                               // 16
    {"total_cost", Need::required},                                              // 17
    {"context_tokens", Need::optional},                                          // 18
    {"context_window", Need::optional},                                          // 19
    {"created", Need::required},                                                 // 20
    {"updated", Need::required},                                                 // 21
    {"last_message", Need::required},                                            // 22
    {"settled", Need::required},                                                 // 23
    {"pinned", Need::required},                                                  // 24
    {"snoozed_until", Need::optional},                                           // 25
    {"settled_at", Need::optional},                                              // 26
    {"unread", Need::defaulted},                                                 // 27
    {"woke", Need::defaulted},                                                   // 28
    {"auto_settle", Need::defaulted},                                            // 29
    {"archived", Need::defaulted},                                               // 30
    {"limit_resets", Need::optional},                                            // 31
    {"resume_at", Need::optional},                                               // 32
    {"queue", Need::required, &records::queued_message_shape, true},             // 33
    {"working", Need::required},                                                 // 34
    {"items", Need::required, &records::saved_item_shape, true},                 // 35
    {"turn_changes", Need::required, &records::turn_changes_entry_shape, true},  // 36
    {"delegation", Need::defaulted, &records::delegation_shape},                 // 37
};
// Most of a thread file is its items; the rest fits comfortably in this.
constexpr std::size_t kInitialCapacity = 128;
}  // namespace

constexpr records::Shape records::saved_thread_shape{"struct SavedThread", kSavedThreadFields};

json::Error SavedThread::serialize(std::string& out, records::TextSplices* splices) const {
  using namespace records;
  const std::size_t start = out.size();
  const std::size_t spliced = splices ? splices->size() : 0;
  auto fail = [&]() -> json::Error {
    out.resize(start);
    if (splices) splices->resize(spliced);
    return std::string(kInvalidPath);
  };
  out += '{';
  key(out, "id");
  put(out, id);
  key(out, "instance");
  put(out, instance);
  key(out, "provider");
  put(out, to_text(provider));
  key(out, "title");
  put(out, title);
  key(out, "title_custom");
  put(out, title_custom);
  key(out, "project");
  if (!put_path(out, project)) return fail();
  key(out, "cwd");
  if (!put_path(out, cwd)) return fail();
  key(out, "worktree");
  if (!worktree)
    out += "null";
  else if (worktree->serialize(out))
    return fail();
  key(out, "pending_worktree");
  if (!pending_worktree)
    out += "null";
  else if (pending_worktree->serialize(out))
    return fail();
  key(out, "pull_request");
  if (!pull_request)
    out += "null";
  else
    pull_request->serialize(out);
  key(out, "branch");
  put(out, branch);
  key(out, "resume_id");
  put(out, resume_id);
  key(out, "model");
  put(out, model);
  key(out, "active_model");
  put(out, active_model);
  key(out, "permission_mode");
  put(out, permission_mode);
  key(out, "reasoning");
  put(out, reasoning);
  key(out, "fast_mode");
  put(out, fast_mode);
  key(out, "total_cost");
  // null here would make the file unreadable; a cost that is not a number counts as none.
  json::append_double(out, std::isfinite(total_cost) ? total_cost : 0.0);
  key(out, "context_tokens");
  put(out, context_tokens);
  key(out, "context_window");
  put(out, context_window);
  key(out, "created");
  put(out, created);
  key(out, "updated");
  put(out, updated);
  key(out, "last_message");
  put(out, last_message);
  key(out, "settled");
  put(out, settled);
  key(out, "pinned");
  put(out, pinned);
  key(out, "snoozed_until");
  put(out, snoozed_until);
  key(out, "settled_at");
  put(out, settled_at);
  key(out, "unread");
  put(out, unread);
  key(out, "woke");
  put(out, woke);
  key(out, "auto_settle");
  put(out, auto_settle);
  key(out, "archived");
  put(out, archived);
  key(out, "limit_resets");
  put(out, limit_resets);
  key(out, "resume_at");
  put(out, resume_at);
  key(out, "queue");
  out += '[';
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (i) out += ',';
    if (queue[i].serialize(out)) return fail();
  }
  out += ']';
  key(out, "working");
  put(out, working);
  key(out, "items");
  serialize_items(out, items, splices);
  key(out, "turn_changes");
  serialize_turn_changes(out, turn_changes);
  if (delegation) {
    key(out, "delegation");
    delegation->serialize(out);
  }
  out += '}';
  return std::nullopt;
}

SavedThread::Bytes SavedThread::serialize() const {
  Bytes result;
  std::string out;
  out.reserve(kInitialCapacity);
  if (auto error = serialize(out)) {
    result.error = std::move(*error);
    return result;
  }
  result.bytes = std::move(out);
  return result;
}

namespace {

// One field of the record from its value, a built Value or a document's element alike.
template <class V>
records::Status take_field(std::size_t i, V& f, SavedThread& out) {
  using namespace records;
  switch (i) {
    case 0: return take(f, out.id);
    case 1: return take(f, out.instance);
    case 2: {
      std::size_t index = 0;
      if (Status s = take_tag(f, enum_texts<Provider>(), index)) return s;
      out.provider = static_cast<Provider>(index);
      return std::nullopt;
    }
    case 3: return take(f, out.title);
    case 4: return take(f, out.title_custom);
    case 5: return take(f, out.project);
    case 6: return take(f, out.cwd);
    case 7: return take(f, out.worktree);
    case 8: return take(f, out.pending_worktree);
    case 9: return take(f, out.pull_request);
    case 10: return take(f, out.branch);
    case 11: return take(f, out.resume_id);
    case 12: return take(f, out.model);
    case 13: return take(f, out.active_model);
    case 14: return take(f, out.permission_mode);
    case 15: return take(f, out.reasoning);
    case 16: return take(f, out.fast_mode);
    case 17: return take(f, out.total_cost);
    case 18: return take(f, out.context_tokens);
    case 19: return take(f, out.context_window);
    case 20: return take(f, out.created);
    case 21: return take(f, out.updated);
    case 22: return take(f, out.last_message);
    case 23: return take(f, out.settled);
    case 24: return take(f, out.pinned);
    case 25: return take(f, out.snoozed_until);
    case 26: return take(f, out.settled_at);
    case 27: return take(f, out.unread);
    case 28: return take(f, out.woke);
    case 29: return take(f, out.auto_settle);
    case 30: return take(f, out.archived);
    case 31: return take(f, out.limit_resets);
    case 32: return take(f, out.resume_at);
    case 33: return take_list(f, out.queue);
    case 34: return take(f, out.working);
    case 35: return take_list(f, out.items);
    case 36: return take(f, out.turn_changes);
    default: return take(f, out.delegation);
  }
}

}  // namespace

records::Status take_document(const records::Element& root, SavedThread& out) {
  return records::read_struct(root, records::saved_thread_shape,
                              [&](std::size_t i, records::Element f) { return take_field(i, f, out); });
}

records::Status take(json::Value& v, SavedThread& out) {
  using namespace records;
  return read_struct(v, saved_thread_shape, [&](std::size_t i, Value& f) { return take_field(i, f, out); });
}

QC_DEFINE_RECORD_READERS(SavedThread, records::saved_thread_shape)

RecordResult<SavedThread> SavedThread::parse_padded(std::string_view text, const std::function<void()>& release) {
  // A text that may go early is built as a Value, which lets it go; one kept for the read (a
  // head, a thread's items read when opened) is read straight from simdjson's document.
  if (release) return records::deserialize_text<SavedThread>(text, records::saved_thread_shape, true, release);
  return records::parse_text_or_take<SavedThread>(
      text, records::saved_thread_shape,
      [](const records::Element& root, SavedThread& out) { return take_document(root, out); },
      [](records::Value& v, SavedThread& out) { return take(v, out); }, true);
}

}  // namespace qc
