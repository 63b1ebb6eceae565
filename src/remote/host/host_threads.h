#pragma once
// The host's own projects and threads: what a client's request can find and what is published.
// Projects of linked machines and mirrored threads are never among them.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace qc {
struct Project;
class Session;
}  // namespace qc

namespace qc::remote {

struct HostThread {
  std::size_t project = 0;
  Session* session = nullptr;
};

// Every thread of the host's own projects, project by project, each project's own order.
std::vector<HostThread> matching_threads(const std::vector<Project>& projects);
// The first of them with that id; a null session when none has it.
HostThread find_host_thread(const std::vector<Project>& projects, std::string_view id);
// The first project of this machine whose folder is `path`, component by component.
std::optional<std::size_t> find_host_project(const std::vector<Project>& projects, std::string_view path);

}  // namespace qc::remote
