#include "ui/sidebar/sidebar_sections.h"

#include <algorithm>

#include "ui/sidebar/sidebar_text.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_paths.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::sidebar {

namespace {

bool in_scope(const Project& p, const SectionInput& in) {
  if (!in.scope) return true;
  return same_path(p.path, in.scope->first) && p.environment == in.scope->second;
}

template <class Key>
void newest_first(std::vector<SidebarEntry>& list, Key key) {
  std::stable_sort(list.begin(), list.end(),
                   [&](const SidebarEntry& a, const SidebarEntry& b) { return key(*a.thread) > key(*b.thread); });
}

}  // namespace

bool is_fresh(const Session& s) {
  if (s.has_items()) return false;
  return !s.remote || s.remote->draft();
}

std::optional<DraftContents> thread_draft(const Session& s, const DraftReader& draft) {
  if (!is_fresh(s) || !draft) return std::nullopt;
  auto contents = draft(s);
  if (!contents) return std::nullopt;
  const bool blank = std::all_of(contents->text.begin(), contents->text.end(),
                                 [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
  if (blank && contents->attachments == 0) return std::nullopt;
  return contents;
}

Sections build_sections(const SectionInput& in) {
  Sections out;
  if (!in.projects) return out;
  for (std::size_t index = 0; index < in.projects->size(); ++index) {
    const Project& p = (*in.projects)[index];
    if (!in_scope(p, in)) continue;
    for (Session* s : p.threads) {
      const SidebarEntry e{index, s};
      if (s->archived || s->delegation) continue;
      if (is_fresh(*s)) {
        if (thread_draft(*s, in.draft)) out.drafts.push_back(e);
        continue;
      }
      if (s->settled) {
        out.settled.push_back(e);
      } else if (s->snoozed_until && *s->snoozed_until > in.now_ms) {
        out.snoozed.push_back(e);
      } else if (s->pinned) {
        out.pinned.push_back(e);
      } else if (in.working_section && s->status == SessionStatus::Working &&
                 !(in.open_request ? in.open_request(*s) : has_open_request(s->items))) {
        out.working.push_back(e);
      } else {
        out.inbox.push_back(e);
      }
    }
  }
  newest_first(out.drafts, [](const Session& s) { return s.created; });
  for (auto* list : {&out.pinned, &out.inbox, &out.working})
    newest_first(*list, [](const Session& s) { return s.updated; });
  std::stable_sort(out.snoozed.begin(), out.snoozed.end(), [](const SidebarEntry& a, const SidebarEntry& b) {
    return a.thread->snoozed_until.value_or(0) < b.thread->snoozed_until.value_or(0);
  });
  newest_first(out.settled, [](const Session& s) { return s.settled_at.value_or(s.updated); });
  return out;
}

ItemFacts item_facts(const Items& items) {
  ItemFacts f;
  f.size = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TimelineItem& it = items[i];
    if (const auto* t = it.as<item::Tool>()) {
      if (t->permission && t->permission->permission == PermissionState::Pending)
        (t->questions ? f.input : f.approval) = true;
      if (t->subagent) f.subagents.push_back(i);
    } else if (const auto* q = it.as<item::Question>(); q && !q->answer) {
      f.input = true;
    } else if (it.is<item::User>()) {
      f.error_since_user = false;
    } else if (const auto* n = it.as<item::Notice>(); n && n->error) {
      f.error_since_user = true;
    }
  }
  return f;
}

int sidebar_status_code(const Session& s, std::uint64_t now_ms, std::size_t terminal_processes) {
  return sidebar_status_code(s, item_facts(s.items), now_ms, terminal_processes);
}

int sidebar_status_code(const Session& s, const ItemFacts& f, std::uint64_t now_ms, std::size_t terminal_processes) {
  if (f.approval) return kApproval;
  if (f.input) return kInput;
  if (s.status == SessionStatus::Working || s.turn_started) return kWorking;
  if (s.status == SessionStatus::Idle && terminal_processes > 0) return kWaiting;
  if (s.limit_resets && *s.limit_resets > now_ms) return kLimited;
  if (s.status == SessionStatus::Exited) {
    if (!s.items.empty()) return kFailed;
  } else if (const ItemsSummary* on_disk = s.items_on_disk(); on_disk && s.items.empty()) {
    if (on_disk->last_turn_failed) return kFailed;
  } else if (f.error_since_user) {
    return kFailed;
  }
  if (s.woke) return kWoke;
  if (s.unread) return kDone;
  return kNoStatus;
}

bool is_thread_quiet(const Session& s, int status, bool active_or_selected) {
  if (active_or_selected) return false;
  if (status == kWorking || status == kWaiting) return true;
  if (status == kNoStatus || status == kApproval) return !s.unread && !s.woke;
  return false;
}

std::vector<SearchHit> search_hits(const Sections& sections, const std::u32string& query,
                                   std::vector<Session*>* unread, const ContentMatch& match) {
  std::vector<SearchHit> titles, contents;
  if (query.empty()) return titles;
  for (const auto* list : {&sections.pinned, &sections.inbox, &sections.working, &sections.snoozed, &sections.settled}) {
    for (const SidebarEntry& e : *list) {
      const Session& s = *e.thread;
      const bool pr_hit = s.pull_request && folded_contains("#" + std::to_string(s.pull_request->number), query);
      if (folded_contains(s.title, query) || pr_hit) {
        titles.push_back({e, std::nullopt});
      } else if (query.size() >= 2) {
        if (unread && !s.items_loaded()) {
          unread->push_back(e.thread);
          continue;
        }
        e.thread->ensure_items();
        auto snippet = match ? match(s, query) : content_match_snippet(s.items, query);
        if (snippet) contents.push_back({e, std::move(snippet)});
      }
    }
  }
  titles.insert(titles.end(), std::make_move_iterator(contents.begin()), std::make_move_iterator(contents.end()));
  return titles;
}

void drop_on_section(Workspace& ws, Session* session, int section) {
  if (!session || section < 0 || section > 2) return;
  if (section == 2) {
    if (!session->settled) ws.thread_actions().settle_threads({session});
    return;
  }
  const std::uint64_t now_ms = ws.services().wall_ms ? ws.services().wall_ms() : 0;
  if (session->settled) ws.thread_actions().unsettle_thread(session);
  if (session->snoozed_until && *session->snoozed_until > now_ms) ws.thread_actions().wake_thread(session);
  if (section == 1 && session->pinned) ws.thread_actions().unpin_thread(session);
  if (section == 0 && !session->pinned) ws.thread_actions().pin_thread(session);
}

}  // namespace qc::sidebar
