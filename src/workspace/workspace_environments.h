#pragma once
// The workspace's environments: this machine and the linked ones, as the settings window's scope
// chooses from them (`SettingsEnvironments`, which the settings engine reads), the settings
// patches sent to them, and the clients connected to this machine's link server. The remote
// link hands in its parts; until then there are none.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_environments.h"
#include "workspace/linked_environments.h"

namespace qc {

class Workspace;

class WorkspaceEnvironments : public settings::SettingsEnvironments {
 public:
  explicit WorkspaceEnvironments(Workspace& workspace);
  WorkspaceEnvironments(const WorkspaceEnvironments&) = delete;
  WorkspaceEnvironments& operator=(const WorkspaceEnvironments&) = delete;

  // This machine (its projects, the scratch folder left out, and its settings), then each
  // linked environment with its projects and the settings it offered.
  std::vector<settings::EnvironmentEntry> environment_entries() const override;
  // An empty patch does nothing. None: applied here through the settings service. An id:
  // queued as update_settings to that linked environment and laid over its offered copy; an
  // id no longer listed is dropped. The workspace's `changed` follows.
  void update_environment_settings(const std::optional<std::string>& environment,
                                   const SettingsPatch& patch) override;

  // The linked environments as the link knows them, in its order; none without the link.
  std::vector<LinkedEnvironment> linked() const { return linked_ ? linked_->environments() : std::vector<LinkedEnvironment>{}; }
  void list_folders(const std::string& id, const std::string& path) {
    if (linked_) linked_->list_folders(id, path);
  }
  void add_project(const std::string& id, const ProjectSource& source) {
    if (linked_) linked_->add_project(id, source);
  }
  std::optional<RemoteThreadLink> draft_link(const std::string& id) {
    return linked_ ? linked_->draft_link(id) : std::nullopt;
  }
  // Where linked machines' folder listings go (the open palette's browser); none drops them.
  void set_folder_receiver(std::function<void(const LinkedFolderListing&)> receiver) {
    folder_receiver_ = std::move(receiver);
  }
  void receive_folders(const LinkedFolderListing& listing) const {
    if (folder_receiver_) folder_receiver_(listing);
  }
  // A linked environment's label; its id while the link is not there.
  std::string environment_label(const std::string& id) const { return linked_ ? linked_->environment_label(id) : id; }

  // The remote link's parts; none until it gives them. They must outlive the workspace or be
  // cleared first.
  void set_linked_environments(LinkedEnvironments* linked) { linked_ = linked; }
  void set_link_server(LinkServer* server) { link_server_ = server; }
  // The clients connected to this machine's link server, as the link reports them.
  const std::vector<LinkClient>& link_clients() const { return link_clients_; }
  void add_link_client(LinkClient client) { link_clients_.push_back(std::move(client)); }
  // The client left by itself: forgotten without a word to the server.
  void forget_link_client(std::uint64_t client) {
    std::erase_if(link_clients_, [client](const LinkClient& c) { return c.id == client; });
  }
  // Disconnects the client (when the server runs) and forgets it; the workspace's `changed`
  // follows, also for an id no longer listed.
  void disconnect_client(std::uint64_t client);

 private:
  Workspace& workspace_;
  LinkedEnvironments* linked_ = nullptr;
  LinkServer* link_server_ = nullptr;
  std::vector<LinkClient> link_clients_;
  std::function<void(const LinkedFolderListing&)> folder_receiver_;
};

}  // namespace qc
