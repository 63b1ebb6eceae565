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

HostPublisher::Found HostPublisher::find(const std::string& id) const {
  auto it = ids_.find(id);
  if (it != ids_.end() && !it->second->is_mirror())
    if (const auto project = workspace_.project_of(it->second); project && !workspace_.projects()[*project].environment)
      return {it->second, *project};
  // Not seen yet, or another thread under that id: the workspace's own order decides.
  const HostThread t = find_host_thread(workspace_.projects(), id);
  return {t.session, t.project};
}

void HostPublisher::thread_changed(const Session& thread) {
  ids_.try_emplace(thread.id, &thread);
  auto it = summaries_.find(&thread);
  if (it == summaries_.end()) {
    layout_changed_ = true;  // not listed before
  } else if (it->second.fresh) {
    it->second.fresh = false;
    stale_summaries_.push_back(&thread);
  }
}

bool HostPublisher::rewrite_summaries() {
  const auto& projects = workspace_.projects();
  for (const Session* s : stale_summaries_) {
    auto it = summaries_.find(s);
    if (it == summaries_.end() || it->second.fresh) continue;
    if (const auto project = workspace_.project_of(s))
      summary_text(*s, projects[*project].path);
    else
      layout_changed_ = true;  // it left its project
  }
  stale_summaries_.clear();
  return std::exchange(summary_moved_, false);
}

bool HostPublisher::attention(const Session& thread) {
  Open& o = open_[&thread];
  const std::size_t n = thread.items.size();
  if (!o.known) {
    o.open.clear();
    o.dirty.clear();
    o.valid = 0;
    o.known = true;
  }
  const std::size_t valid = std::min(o.valid, n);
  o.open.erase(o.open.lower_bound(valid), o.open.end());
  auto check = [&](std::size_t i) {
    if (awaits_user(thread.items[i]))
      o.open.insert(i);
    else
      o.open.erase(i);
  };
  for (std::size_t i : o.dirty)
    if (i < valid) check(i);
  for (std::size_t i = valid; i < n; ++i) check(i);
  o.dirty.clear();
  o.valid = n;
  return !o.open.empty();
}

void HostPublisher::items_updated(const Session& thread, const ItemChanges& changes) {
  if (auto o = open_.find(&thread); o != open_.end()) {
    if (changes.all) {
      o->second.known = false;
    } else {
      o->second.valid = std::min(o->second.valid, changes.first_added);
      for (std::size_t ix : changes.changed)
        if (ix < o->second.valid) o->second.dirty.push_back(ix);
    }
  }
  auto it = items_.find(&thread);
  if (it == items_.end()) return;
  Items& items = it->second;
  if (changes.all) {
    items.all_stale = true;
    return;
  }
  items.valid = std::min(items.valid, changes.first_added);
  for (std::size_t ix : changes.changed)
    if (ix < items.valid) items.dirty.push_back(ix);
}

void HostPublisher::thread_removed(const Session& thread) {
  summaries_.erase(&thread);
  items_.erase(&thread);
  open_.erase(&thread);
  // By address only: this runs as the session is destroyed.
  std::erase_if(ids_, [&](const auto& entry) { return entry.second == &thread; });
  std::erase(stale_summaries_, &thread);
  layout_changed_ = true;
}

const std::string& HostPublisher::summary_text(const Session& thread, const std::string& project) {
  Summary& kept = summaries_[&thread];
  if (!kept.fresh) {
    std::string text;
    if (thread_summary(thread, project, wall_now(workspace_.services()), attention(thread)).serialize(text) !=
        json::Error{})
      text.clear();
    if (text != kept.text) summary_moved_ = true;
    kept.text = std::move(text);
    kept.fresh = true;
  }
  return kept.text;
}

// The items as they are now: only those the session reported changed or added are written and
// fingerprinted again.
void HostPublisher::refresh_items(const Session& thread, Items& items) {
  const std::size_t n = thread.items.size();
  if (items.all_stale) {
    items.valid = 0;
    items.dirty.clear();
    items.all_stale = false;
  }
  std::size_t first = std::min(items.valid, n);
  auto rewrite = [&](std::size_t i) {
    items.texts[i] = item_to_saved(thread.items[i]).serialize();
    items.prints[i] = text_fingerprint(&items.texts[i]);
  };
  items.texts.resize(n);
  items.prints.resize(n);
  for (std::size_t i : items.dirty)
    if (i < first) {
      rewrite(i);
      first = std::min(first, i);
    }
  for (std::size_t i = std::min(items.valid, n); i < n; ++i) rewrite(i);
  items.dirty.clear();
  items.valid = n;
  items.previous = items.refresh;
  items.refresh = ++refreshes_;
  items.first_rewritten = first;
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
    if (!t.session->has_items()) continue;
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
    if (!t.session->has_items()) continue;
    const std::string& project = workspace_.projects()[t.project].path;
    if (!text::is_valid_utf8(project)) continue;
    state.threads.push_back(thread_summary(*t.session, project, now));
  }
  return state;
}

void HostPublisher::publish_state() {
  // Summaries are written again only where their thread changed; when each came out as it was
  // and nothing moved, the state is the text last sent and is not even put together.
  const bool moved = rewrite_summaries();
  if (!moved && !layout_changed_ && !state_.last_state_broadcast.empty()) return;
  layout_changed_ = false;
  std::string text = state_text();
  summary_moved_ = false;
  if (text == state_.last_state_broadcast) return;
  state_.last_state_broadcast = std::move(text);
  link_.broadcast_text(state_.last_state_broadcast);
}

void HostPublisher::publish() {
  if (!link_.running()) return;
  if (state_.state_dirty) {
    state_.state_dirty = false;
    publish_state();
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
        // A follower reads the items: a thread not opened since start-up reads them from its file
        // on the jobs, and is sent once they are in (the read's end is a change of the thread).
        if (Session* live = workspace_.find_thread(id); live && !live->items_loaded()) {
          live->load_items_in_background();
          if (!live->items_loaded()) continue;
        }
        std::optional<Snapshot> snap;
        const Found t = find(id);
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
      const Items& items = *snap.items;
      const std::vector<std::uint64_t>& now = items.prints;
      std::size_t from = 0;
      if (sent) {
        const std::size_t shorter = std::min(sent->prints.size(), now.size());
        // What the client was sent is the refresh before this one: nothing below the first
        // rewritten position can differ.
        if (sent->refresh == items.previous) from = std::min(items.first_rewritten, shorter);
        while (from < shorter && sent->prints[from] == now[from]) ++from;
      } else {
        sent.emplace();
      }
      send_window(client, snap.summary, snap.detail, items, from);
      sent->prints.resize(now.size());
      std::copy(now.begin() + static_cast<std::ptrdiff_t>(from), now.end(),
                sent->prints.begin() + static_cast<std::ptrdiff_t>(from));
      sent->refresh = items.refresh;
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
