#include "remote/host/host_publisher.h"

#include <unordered_set>

#include "remote/host/host_link.h"
#include "remote/host/host_records.h"
#include "remote/host/host_state.h"
#include "remote/host/host_threads.h"
#include "session/thread_detail.h"
#include "timeline/timeline_item.h"
#include "workspace/workspace.h"

namespace qc::remote {

HostPublisher::HostPublisher(Workspace& workspace, HostLink& link, HostState& state)
    : workspace_(workspace), link_(link), state_(state) {}
HostPublisher::~HostPublisher() = default;

void HostPublisher::thread_changed(const Session& thread) {
  auto it = summaries_.find(&thread);
  if (it != summaries_.end()) it->second.fresh = false;
}

void HostPublisher::items_updated(const Session& thread, const ItemChanges& changes) {
  auto it = items_.find(&thread);
  if (it == items_.end()) return;
  Items& items = it->second;
  if (changes.all) {
    items.all_stale = true;
    return;
  }
  if (items.stale.size() > changes.first_added) items.stale.resize(changes.first_added);
  for (std::size_t ix : changes.changed)
    if (ix < items.stale.size()) items.stale[ix] = true;
}

void HostPublisher::thread_removed(const Session& thread) {
  summaries_.erase(&thread);
  items_.erase(&thread);
}

const std::string& HostPublisher::summary_text(const Session& thread, const std::string& project) {
  Summary& kept = summaries_[&thread];
  if (!kept.fresh) {
    kept.text.clear();
    if (thread_summary(thread, project, wall_now(workspace_.services())).serialize(kept.text) != json::Error{})
      kept.text.clear();
    kept.fresh = true;
  }
  return kept.text;
}

// The items as they are now: only those the session reported changed or added are written and
// fingerprinted again; `stale` shorter than the timeline means everything past it is new.
void HostPublisher::refresh_items(const Session& thread, Items& items) {
  const std::size_t n = thread.items.size();
  if (items.all_stale) {
    items.texts.assign(n, std::string());
    items.prints.assign(n, 0);
    items.stale.assign(n, true);
    items.all_stale = false;
  } else {
    const std::size_t known = std::min(items.stale.size(), n);
    items.texts.resize(n);
    items.prints.resize(n);
    items.stale.resize(known);
    items.stale.resize(n, true);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!items.stale[i]) continue;
    items.texts[i] = item_to_saved(thread.items[i]).serialize();
    items.prints[i] = text_fingerprint(&items.texts[i]);
    items.stale[i] = false;
  }
}

void HostPublisher::send_window(std::uint64_t client, const std::string& summary, const std::string& detail,
                                const Items& items, std::size_t from) {
  const std::size_t len = items.texts.size();
  // One message per stretch of at most kThreadWindowBytes of items (an item larger than that
  // goes alone); each one's len ends where the next one starts, so the last leaves the whole.
  std::size_t start = from;
  do {
    std::size_t end = start;
    std::size_t bytes = 0;
    while (end < len && (end == start || bytes + items.texts[end].size() + 1 <= kThreadWindowBytes)) {
      bytes += items.texts[end].size() + 1;
      ++end;
    }
    std::string text;
    text.reserve(summary.size() + detail.size() + bytes + 80);
    text += R"({"type":"thread","summary":)";
    text += summary;
    text += R"(,"detail":)";
    text += detail;
    text += R"(,"from":)";
    text += std::to_string(start);
    text += R"(,"len":)";
    text += std::to_string(end);
    text += R"(,"items":[)";
    for (std::size_t i = start; i < end; ++i) {
      if (i > start) text += ',';
      text += items.texts[i];
    }
    text += "]}";
    link_.send_text(client, std::move(text));
    start = end;
  } while (start < len);
}

std::string HostPublisher::state_text() {
  std::string text = R"({"type":"state","projects":[)";
  bool first = true;
  for (const Project& project : workspace_.projects()) {
    if (project.environment) continue;
    const auto info = project_info(project);
    if (!info) continue;
    const std::size_t mark = text.size();
    if (!first) text += ',';
    if (info->serialize(text) != json::Error{}) {
      text.resize(mark);
      continue;
    }
    first = false;
  }
  text += R"(],"threads":[)";
  first = true;
  for (const HostThread& t : matching_threads(workspace_.projects())) {
    if (t.session->items.empty()) continue;
    const std::string& summary = summary_text(*t.session, workspace_.projects()[t.project].path);
    if (summary.empty()) continue;  // a path that is not UTF-8
    if (!first) text += ',';
    text += summary;
    first = false;
  }
  text += "]}";
  return text;
}

ServerState HostPublisher::state() const {
  ServerState state;
  const auto now = wall_now(workspace_.services());
  for (const Project& project : workspace_.projects())
    if (!project.environment)
      if (auto info = project_info(project)) state.projects.push_back(std::move(*info));
  for (const HostThread& t : matching_threads(workspace_.projects())) {
    if (t.session->items.empty()) continue;
    const std::string& project = workspace_.projects()[t.project].path;
    if (!text::is_valid_utf8(project)) continue;
    state.threads.push_back(thread_summary(*t.session, project, now));
  }
  return state;
}

void HostPublisher::publish() {
  if (!link_.running()) return;
  if (state_.state_dirty) {
    state_.state_dirty = false;
    std::string text = state_text();
    if (text != state_.last_state_broadcast) {
      state_.last_state_broadcast = std::move(text);
      link_.broadcast_text(state_.last_state_broadcast);
    }
  }
  if (state_.changed_threads.empty()) return;
  const std::set<std::string> changed = std::move(state_.changed_threads);
  state_.changed_threads.clear();

  struct Snapshot {
    const Session* session = nullptr;
    std::string summary;
    std::string detail;
    Items* items = nullptr;
  };
  std::unordered_map<std::string, std::optional<Snapshot>> snapshots;
  for (auto& [client, follows] : state_.subscriptions) {
    for (auto& [id, sent] : follows) {
      if (sent && !changed.count(id)) continue;
      auto found = snapshots.find(id);
      if (found == snapshots.end()) {
        std::optional<Snapshot> snap;
        const HostThread t = find_host_thread(workspace_.projects(), id);
        if (t.session) {
          Snapshot s;
          s.session = t.session;
          s.summary = summary_text(*t.session, workspace_.projects()[t.project].path);
          if (!s.summary.empty() && thread_detail(*t.session).serialize(s.detail) == json::Error{}) {
            s.items = &items_[t.session];
            refresh_items(*t.session, *s.items);
            snap = std::move(s);
          }
        }
        found = snapshots.emplace(id, std::move(snap)).first;
      }
      if (!found->second) continue;  // gone, never a thread here, or not writable
      const Snapshot& snap = *found->second;
      const std::vector<std::uint64_t>& now = snap.items->prints;
      std::size_t from = 0;
      if (sent) {
        const std::size_t shorter = std::min(sent->size(), now.size());
        while (from < shorter && (*sent)[from] == now[from]) ++from;
      }
      send_window(client, snap.summary, snap.detail, *snap.items, from);
      sent = now;
    }
  }
  // Item texts are kept only for threads someone follows.
  std::unordered_set<const Session*> followed;
  for (const auto& [id, snap] : snapshots)
    if (snap) followed.insert(snap->session);
  for (auto it = items_.begin(); it != items_.end();) {
    bool keep = followed.count(it->first) > 0;
    if (!keep)
      for (const auto& [client, follows] : state_.subscriptions)
        if (follows.count(it->first->id)) keep = true;
    it = keep ? std::next(it) : items_.erase(it);
  }
}

}  // namespace qc::remote
