#include "remote/host/host_threads.h"

#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc::remote {

std::vector<HostThread> matching_threads(const std::vector<Project>& projects) {
  std::vector<HostThread> found;
  for (std::size_t p = 0; p < projects.size(); ++p) {
    if (projects[p].environment) continue;
    for (Session* s : projects[p].threads)
      if (s && !s->is_mirror()) found.push_back({p, s});
  }
  return found;
}

HostThread find_host_thread(const std::vector<Project>& projects, std::string_view id) {
  for (std::size_t p = 0; p < projects.size(); ++p) {
    if (projects[p].environment) continue;
    for (Session* s : projects[p].threads)
      if (s && !s->is_mirror() && s->id == id) return {p, s};
  }
  return {};
}

std::optional<std::size_t> find_host_project(const std::vector<Project>& projects, std::string_view path) {
  for (std::size_t p = 0; p < projects.size(); ++p)
    if (!projects[p].environment && same_path(projects[p].path, path)) return p;
  return std::nullopt;
}

}  // namespace qc::remote
