#include "remote/host/host_records.h"

#include "core/enum_table.h"
#include "core/permission_mode.h"
#include "core/reasoning_choice.h"
#include "text/siphash.h"
#include "text/utf8.h"
#include "timeline/timeline_item.h"
#include "workspace/thread_status.h"
#include "workspace/workspace.h"

namespace qc::remote {

std::optional<ProjectInfo> project_info(const Project& project) {
  if (!text::is_valid_utf8(project.path)) return std::nullopt;
  ProjectInfo info;
  info.path = project.path;
  info.name = project.name;
  if (project.git) {
    info.git = true;
    info.branch = project.git->branch;
    info.branches = project.git->branches;
    info.added = project.git->added;
    info.removed = project.git->removed;
  }
  return info;
}

bool awaits_user(const TimelineItem& item) {
  if (const auto* q = item.as<item::Question>(); q && !q->answer) return true;
  const auto* t = item.as<item::Tool>();
  return t && t->permission && t->permission->permission == PermissionState::Pending;
}

ThreadSummary thread_summary(const Session& s, const std::string& project, std::uint64_t now_ms,
                             std::optional<bool> attention) {
  ThreadSummary t;
  t.id = s.id;
  t.project = project;
  t.title = s.title;
  t.provider = s.provider;
  t.instance = s.instance;
  t.model = s.model;
  t.permission_mode = std::string(wire_name(s.permission_mode));
  t.reasoning = std::string(wire_name(s.reasoning));
  t.fast_mode = s.fast_mode;
  t.status = std::string(wire_name(s.status));
  t.attention = attention ? *attention : s.has_open_request();
  t.settled = s.settled;
  t.pinned = s.pinned;
  if (s.snoozed_until && *s.snoozed_until > now_ms) t.snoozed_until = s.snoozed_until;
  t.created = s.created;
  t.updated = s.updated;
  t.last_message = s.last_message;
  if (s.worktree) t.branch = s.worktree->branch;
  t.total_cost = s.total_cost;
  t.has_items = s.has_items();
  if (s.delegation) t.parent = s.delegation->parent;
  return t;
}

std::vector<SavedItem> saved_items_of(const Session& s) { return items_to_saved(s.items); }

std::uint64_t text_fingerprint(const std::string* text) {
  std::string bytes = text ? *text : std::string();
  bytes.push_back(static_cast<char>(0xFF));
  return text::siphash13(bytes.data(), bytes.size());
}

std::uint64_t item_fingerprint(const SavedItem& item) {
  const std::string text = item.serialize();
  return text_fingerprint(&text);
}

}  // namespace qc::remote
