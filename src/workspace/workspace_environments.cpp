// The environments the settings window's scope chooses from, and the settings patches it
// sends them.
#include "workspace/workspace_environments.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "store/settings_store.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

namespace {

std::optional<std::string> hostname_from(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  QString name = QString::fromStdString(text.str()).trimmed();
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

bool patch_is_empty(const SettingsPatch& patch) {
  if (patch.values.is_object() && !patch.values.empty()) return false;
  for (const auto& [path, entries] : patch.projects)
    if (entries.is_object() && !entries.empty()) return false;
  return true;
}

}  // namespace

std::string local_machine_name() {
  if (auto name = hostname_from("/proc/sys/kernel/hostname")) return *name;
  if (auto name = hostname_from("/etc/hostname")) return *name;
  return "This computer";
}

WorkspaceEnvironments::WorkspaceEnvironments(Workspace& workspace) : workspace_(workspace) {}

std::vector<settings::EnvironmentEntry> WorkspaceEnvironments::environment_entries() const {
  const WorkspaceServices& services = workspace_.services();
  const auto scratch = services.scratch_dir ? services.scratch_dir() : std::nullopt;
  auto projects_on = [&](const std::optional<std::string>& environment) {
    std::vector<settings::EnvironmentProject> list;
    for (const Project& project : workspace_.projects()) {
      if (project.environment != environment) continue;
      if (!environment && scratch && same_path(project.path, scratch->string())) continue;
      list.push_back({project.name, project.path});
    }
    return list;
  };
  std::vector<settings::EnvironmentEntry> entries;
  entries.push_back({local_machine_name(), projects_on(std::nullopt), std::nullopt, settings_store::snapshot(), true});
  if (linked_) {
    for (LinkedEnvironment& linked : linked_->environments())
      entries.push_back(
          {std::move(linked.label), projects_on(linked.id), linked.id, std::move(linked.offered), linked.connected});
  }
  return entries;
}

void WorkspaceEnvironments::update_environment_settings(const std::optional<std::string>& environment,
                                                        const SettingsPatch& patch) {
  if (patch_is_empty(patch)) return;
  if (!environment) {
    const WorkspaceServices& services = workspace_.services();
    if (services.change_settings)
      services.change_settings([&patch](Settings& s) { apply_scoped_patch(s, patch); });
  } else {
    if (!linked_) return;
    const auto listed = linked_->environments();
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [&](const LinkedEnvironment& e) { return e.id == *environment; });
    if (!known) return;
    linked_->send_update_settings(*environment, patch);
    linked_->apply_to_offered(*environment, patch);
  }
  emit workspace_.changed();
}

void WorkspaceEnvironments::disconnect_client(std::uint64_t client) {
  if (link_server_) link_server_->disconnect(client);
  std::erase_if(link_clients_, [client](const LinkClient& c) { return c.id == client; });
  emit workspace_.changed();
}

}  // namespace qc
