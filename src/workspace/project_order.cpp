#include "workspace/project_order.h"

#include <algorithm>
#include <numeric>

#include "store/settings_store.h"
#include "workspace/workspace_paths.h"
#include "workspace/workspace_utils.h"

namespace qc {

std::uint64_t project_last_activity(const ProjectSortKey& project) {
  bool any = false;
  std::uint64_t latest = 0;
  for (const auto& t : project.threads) {
    if (t.item_count == 0) continue;
    if (!any || t.last_message > latest) latest = t.last_message;
    any = true;
  }
  return any ? latest : project.added;
}

bool project_name_less(std::string_view a, std::string_view b) { return lowercase_text(a) < lowercase_text(b); }

std::vector<std::size_t> sorted_project_indices(const std::vector<ProjectSortKey>& projects, ProjectOrder order) {
  std::vector<std::size_t> out(projects.size());
  std::iota(out.begin(), out.end(), std::size_t{0});
  if (order == ProjectOrder::Manual || out.size() < 2) return out;
  switch (order) {
    case ProjectOrder::LastMessage: {
      std::vector<std::uint64_t> key;
      for (const auto& p : projects) key.push_back(project_last_activity(p));
      std::stable_sort(out.begin(), out.end(), [&](std::size_t a, std::size_t b) { return key[a] > key[b]; });
      break;
    }
    case ProjectOrder::Name: {
      std::vector<std::string> key;
      for (const auto& p : projects) key.push_back(lowercase_text(p.name));
      std::stable_sort(out.begin(), out.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
      break;
    }
    case ProjectOrder::Added:
      std::stable_sort(out.begin(), out.end(),
                       [&](std::size_t a, std::size_t b) { return projects[a].added > projects[b].added; });
      break;
    case ProjectOrder::Manual: break;
  }
  return out;
}

std::vector<std::size_t> sorted_project_indices(const std::vector<ProjectSortKey>& projects) {
  return sorted_project_indices(projects, settings_store::project_order());
}

bool path_parts_less(std::string_view a, std::string_view b) {
  const auto pa = path_components(a);
  const auto pb = path_components(b);
  // The root component sorts before any name.
  auto rank = [](std::string_view part) { return part == "/" ? std::string_view{} : part; };
  return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end(),
                                      [&](std::string_view x, std::string_view y) { return rank(x) < rank(y); });
}

std::vector<std::string> sorted_collapsed_projects(std::vector<std::string> paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& a, const std::string& b) { return path_parts_less(a, b); });
  return paths;
}

}  // namespace qc
