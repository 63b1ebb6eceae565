#include "ui/sidebar/legacy_list.h"

#include <algorithm>
#include <filesystem>

#include "session/session.h"
#include "workspace/thread_order.h"

namespace qc::sidebar {
namespace {

std::string normal(const std::string& path) {
  std::string out = std::filesystem::path(path).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool listed(const Session& s, const DraftReader& draft) {
  if (s.archived || s.delegation) return false;
  return !is_fresh(s) || thread_draft(s, draft).has_value();
}

}  // namespace

std::string legacy_group_key(const Project& p, ProjectGrouping g) {
  if (!p.environment && p.identity && g != ProjectGrouping::Separate) {
    if (g == ProjectGrouping::Repository) return "repo:" + p.identity->common_dir.string();
    return "repo:" + p.identity->common_dir.string() + ":" + p.identity->subdir.string();
  }
  return "path:" + p.environment.value_or("") + ":" + p.path;
}

bool legacy_path_in(const std::set<std::string>& paths, const std::string& path) {
  const std::string want = normal(path);
  return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return normal(p) == want; });
}

std::vector<LegacyGroup> legacy_groups(const LegacyInput& in) {
  std::vector<LegacyGroup> groups;
  if (!in.projects) return groups;
  const auto& projects = *in.projects;
  std::vector<std::string> keys;
  for (std::size_t i : in.project_order) {
    const Project& p = projects[i];
    const std::string key =
        legacy_group_key(p, in.grouping ? in.grouping(p.path) : ProjectGrouping::Repository);
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found != keys.end()) {
      groups[std::size_t(found - keys.begin())].projects.push_back(i);
      continue;
    }
    keys.push_back(key);
    groups.push_back({{i}, {}, {}, false, false});
  }
  const std::size_t limit = std::clamp<std::uint32_t>(in.visible_threads, 1, 15);
  for (LegacyGroup& g : groups) {
    std::vector<ThreadTimes> times;
    std::vector<SidebarEntry> found;
    for (std::size_t i : g.projects)
      for (Session* s : projects[i].threads) {
        if (!listed(*s, in.draft)) continue;
        times.push_back({found.size(), s->created, s->updated, s->last_message, s->settled_at});
        found.push_back({i, s});
      }
    sort_grouped_threads(times, in.thread_order);
    for (const ThreadTimes& t : times) g.entries.push_back(found[t.key]);
    const std::string& head = projects[g.projects.front()].path;
    g.collapsed = in.collapsed && legacy_path_in(*in.collapsed, head);
    g.expanded = in.expanded && legacy_path_in(*in.expanded, head);
    for (std::size_t k = 0; k < g.entries.size(); ++k) {
      const bool active = g.entries[k].thread == in.active && in.active;
      if (g.collapsed ? active : g.expanded || k < limit || active) g.listed.push_back(g.entries[k]);
    }
  }
  return groups;
}

std::vector<Session*> legacy_thread_order(const std::vector<LegacyGroup>& groups) {
  std::vector<Session*> out;
  for (const LegacyGroup& g : groups)
    for (const SidebarEntry& e : g.listed) out.push_back(e.thread);
  return out;
}

std::optional<LegacyLight> legacy_group_light(const std::vector<int>& codes) {
  auto has = [&](int c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
  if (has(kApproval)) return LegacyLight{1, false};
  if (has(kInput)) return LegacyLight{1, true};
  if (has(kWorking)) return LegacyLight{0, true};
  if (has(kWaiting)) return LegacyLight{3, false};
  if (has(kDone)) return LegacyLight{0, false};
  return std::nullopt;
}

std::optional<LegacyLight> legacy_row_light(int code) {
  switch (code) {
    case kApproval: return LegacyLight{1, false};
    case kInput: return LegacyLight{1, true};
    case kWorking: return LegacyLight{0, true};
    case kFailed: return LegacyLight{2, false};
    case kDone: return LegacyLight{0, false};
    default: return std::nullopt;
  }
}

}  // namespace qc::sidebar
