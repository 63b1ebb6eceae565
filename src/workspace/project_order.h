#pragma once
// The display order of projects by the `project_order` setting, and the path order in which
// collapsed projects are written. The stored project list itself is never reordered.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"

namespace qc {

// What the order of one project is decided by. Times are milliseconds since the epoch.
struct ProjectSortKey {
  struct Thread {
    std::size_t item_count = 0;  // a thread without items is a draft never sent
    std::uint64_t last_message = 0;
  };
  std::string name;
  std::uint64_t added = 0;
  std::vector<Thread> threads;  // in the project's own order
};

// The latest last user message among threads that have items; the added time without any.
std::uint64_t project_last_activity(const ProjectSortKey& project);

// Whether a comes before b by name: full Unicode lower case, compared as UTF-8 bytes.
bool project_name_less(std::string_view a, std::string_view b);

// Positions 0..n-1 in display order (stable: equal keys keep the stored order).
std::vector<std::size_t> sorted_project_indices(const std::vector<ProjectSortKey>& projects, ProjectOrder order);
// The same, reading the setting now.
std::vector<std::size_t> sorted_project_indices(const std::vector<ProjectSortKey>& projects);

// Paths compared part by part (a root before any name, "/a/b" before "/a-b", repeated and
// trailing separators ignored).
bool path_parts_less(std::string_view a, std::string_view b);
// `collapsed_projects` as written: ascending by path parts, stable.
std::vector<std::string> sorted_collapsed_projects(std::vector<std::string> paths);

}  // namespace qc
