#pragma once
// The grouped form of the thread list: one group per project or repository (by each project's
// grouping), its threads newest first, at most the visible-thread limit unless expanded, and a
// collapsed group's status light. Plain queries over the workspace's projects; nothing kept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/settings_enums.h"
#include "ui/sidebar/sidebar_sections.h"

namespace qc::sidebar {

// The text that decides which projects merge into one group; never shown.
std::string legacy_group_key(const Project& project, ProjectGrouping grouping);

struct LegacyGroup {
  std::vector<std::size_t> projects;   // in project order; the first is the representative
  std::vector<SidebarEntry> entries;   // every listed thread, in thread order
  std::vector<SidebarEntry> listed;    // what the group shows
  bool collapsed = false;
  bool expanded = false;
};

struct LegacyInput {
  const std::vector<Project>* projects = nullptr;
  std::vector<std::size_t> project_order;  // display order of the project indices
  std::function<ProjectGrouping(const std::string& path)> grouping;
  ThreadOrder thread_order = ThreadOrder::LastMessage;
  std::uint32_t visible_threads = 6;  // as stored: 0 counts as 1, above 15 as 15
  const std::set<std::string>* collapsed = nullptr;
  const std::set<std::string>* expanded = nullptr;
  const Session* active = nullptr;
  DraftReader draft;
};

std::vector<LegacyGroup> legacy_groups(const LegacyInput& input);
// Group after group, the threads each lists: the keyboard order of the grouped list.
std::vector<Session*> legacy_thread_order(const std::vector<LegacyGroup>& groups);
// Both sets are matched by path parts ("/a/b/" is "/a/b").
bool legacy_path_in(const std::set<std::string>& paths, const std::string& path);

// A status light: `led` as the design kit numbers it (green 0, amber 1, red 2, off 3).
struct LegacyLight {
  int led = 3;
  bool glow = false;
  bool operator==(const LegacyLight&) const = default;
};
// A collapsed group's light from its threads' status codes; none when no code counts.
std::optional<LegacyLight> legacy_group_light(const std::vector<int>& status_codes);
// A row's light from its thread's status code; none for waiting, limited, woke and no status.
std::optional<LegacyLight> legacy_row_light(int status_code);

}  // namespace qc::sidebar
