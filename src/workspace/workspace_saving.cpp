// Saving: the changed threads and the state go to the writer at each tick and all at once at
// the quit; the answers say what is on disk.
#include "workspace/workspace_saving.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "workspace/workspace.h"

namespace qc {

namespace {

// Failed saves in a row after which the user is told in the window, not only on stderr.
constexpr std::size_t kFailuresBeforeToast = 3;

// A thread is written once it holds a message, the user's or the agent's. A draft whose agent
// could not start holds only that notice: written, it came back as a failed thread at every
// start, one more each time.
bool worth_writing(const Session& s) {
  if (s.is_mirror()) return false;
  return std::any_of(s.items.begin(), s.items.end(),
                     [](const TimelineItem& i) { return i.is<item::User>() || i.is<item::Assistant>(); });
}

}  // namespace

WorkspaceSaving::WorkspaceSaving(Workspace& workspace)
    : workspace_(workspace), writer_(std::make_unique<WorkspaceWriter>(*workspace.services().jobs)) {}

void WorkspaceSaving::mark_dirty(const Session* session) {
  if (auto it = books_.find(session); it != books_.end()) ++it->second.generation;
}

bool WorkspaceSaving::is_dirty(const Session* session) const {
  auto it = books_.find(session);
  return it != books_.end() && it->second.generation != it->second.saved;
}

void WorkspaceSaving::count_as_saved(const Session* session) {
  Generations& book = books_[session];
  book.saved = book.generation;
}

void WorkspaceSaving::count_state_as_saved() { state_json_ = workspace_.app_state().to_json(); }

bool WorkspaceSaving::save_changed() {
  // Before the restore nothing is known yet, and an empty state must not replace the saved one.
  if (!workspace_.is_ready()) return false;
  SaveBatch batch;
  std::string json = workspace_.app_state().to_json();
  if (json != state_json_) {
    state_json_ = std::move(json);
    batch.state = workspace_.app_state();
  }
  for (const auto& project : workspace_.projects()) {
    if (project.environment) continue;
    for (Session* s : project.threads) {
      Generations& book = books_[s];
      // One snapshot of a thread at a time: a write slower than the tick (a huge thread on a slow
      // disk) would otherwise queue a copy per tick, each written long after it was taken.
      if (book.generation == book.saved || book.in_flight != 0) continue;
      // A thread changed before it was opened is written whole: its items come from its file
      // first, read on the jobs, and it is saved once they are in. While the file cannot be
      // read it waits, dirty, for a later tick.
      if (!s->items_loaded() && !book.reading) {
        s->load_items_in_background();
        if (s->items_loading()) {
          book.reading = true;
          QObject::connect(
              s, &Session::items_loading_changed, &workspace_, [this, s] { items_read(s); },
              Qt::SingleShotConnection);
        }
      }
      if (!s->items_loaded() || !worth_writing(*s)) continue;
      batch.threads.push_back({s->to_record(), book.generation});
      book.in_flight = book.generation;
    }
  }
  if (batch.empty()) return false;
  const std::string state_json = batch.state ? state_json_ : std::string();
  writer_->submit(std::move(batch), &workspace_, [this, state_json](SaveOutcome outcome) {
    // A state that could not be written is compared afresh at the next tick.
    if (!outcome.state_saved && !state_json.empty() && state_json_ == state_json) state_json_.clear();
    apply_save(std::move(outcome));
  });
  return true;
}

void WorkspaceSaving::items_read(const Session* session) {
  auto it = books_.find(session);
  if (it == books_.end()) return;
  it->second.reading = false;
  // A file that could not be read is tried again at the next tick, not at once.
  if (session->items_loaded()) save_changed();
}

void WorkspaceSaving::apply_save(SaveOutcome outcome) {
  // One pass over the threads, not a search per saved one: a quit may answer for thousands.
  std::unordered_map<std::string_view, const SaveOutcome::Thread*> results;
  results.reserve(outcome.threads.size());
  for (const auto& result : outcome.threads) results[result.id] = &result;
  for (const auto& project : workspace_.projects()) {
    if (results.empty()) break;
    for (Session* s : project.threads) {
      auto found = results.find(s->id);
      if (found == results.end()) continue;
      const SaveOutcome::Thread& result = *found->second;
      Generations& book = books_[s];
      if (book.in_flight == result.generation) book.in_flight = 0;
      if (result.saved) book.saved = std::max(book.saved, result.generation);
      results.erase(found);
    }
  }
  if (outcome.failures.empty()) {
    failed_saves_ = 0;
    failure_shown_ = false;
    return;
  }
  ++failed_saves_;
  if (failed_saves_ >= kFailuresBeforeToast && !failure_shown_) {
    failure_shown_ = true;
    workspace_.toast({"error", "Couldn't save", outcome.failures.front().text()});
  }
}

void WorkspaceSaving::save_all_now() {
  if (!workspace_.is_ready()) return;
  // Only what changed since it was last on disk; a write still in flight is taken again, since
  // its answer would only come after the quit.
  SaveBatch batch;
  for (const auto& project : workspace_.projects()) {
    if (project.environment) continue;
    for (Session* s : project.threads) {
      const Generations& book = books_[s];
      if (book.generation == book.saved) continue;
      s->ensure_items();  // takes a read under way, or waits for it
      if (s->items_loaded() && worth_writing(*s)) batch.threads.push_back({s->to_record(), book.generation});
    }
  }
  batch.state = workspace_.app_state();
  state_json_ = batch.state->to_json();
  apply_save(writer_->write_now(std::move(batch)));
}

}  // namespace qc
