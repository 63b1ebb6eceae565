#pragma once
// What the workspace needs of the remote link for the settings: the linked environments with
// the settings they offered, the way to send them a settings patch, and the link server whose
// clients can be disconnected. The remote link fills these; until then there are none.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/project_source.h"
#include "session/remote_thread_link.h"
#include "store/settings.h"
#include "store/settings_patch.h"

namespace qc {

// A linked machine as the workspace knows it.
struct LinkedEnvironment {
  std::string id;     // its RemoteHost id
  std::string label;  // its name trimmed, or its fallback text
  bool connected = false;
  std::optional<Settings> offered;  // the settings it offered, none before it has
  bool connecting = false;          // an attempt is under way (not yet connected, not failed)
  std::string address;              // as saved
};

// A linked machine's answer to a folder listing.
struct LinkedFolderListing {
  std::string environment;
  std::string path;  // as asked
  std::vector<std::pair<std::string, bool>> folders;  // name, holds ".git"
  bool truncated = false;
  std::optional<std::string> error;
};

class LinkedEnvironments {
 public:
  virtual ~LinkedEnvironments() = default;
  virtual std::vector<LinkedEnvironment> environments() const = 0;
  // Queues an update_settings message to that environment's link client; never waits.
  virtual void send_update_settings(const std::string& id, const SettingsPatch& patch) = 0;
  // Lays the patch over the copy the environment offered, when it offered one.
  virtual void apply_to_offered(const std::string& id, const SettingsPatch& patch) = 0;
  // Asks the environment for the sub-folders of `path` (the answer reaches the workspace's
  // environments); an unknown id asks nothing.
  virtual void list_folders(const std::string& id, const std::string& path) {}
  // Asks the environment to add the project (its answer brings the project here).
  virtual void add_project(const std::string& id, const ProjectSource& source) {}
  // The binding of a thread started here to run on the environment (not made there until its
  // first message); none when the environment is not linked.
  virtual std::optional<RemoteThreadLink> draft_link(const std::string& id) { return std::nullopt; }
  // The name the user knows an environment by; the id itself for one that is not known.
  virtual std::string environment_label(const std::string& id) const { return id; }
};

// A client connected to this machine's link server.
struct LinkClient {
  std::uint64_t id = 0;
  std::string label;
};

class LinkServer {
 public:
  virtual ~LinkServer() = default;
  // Closes the client's outgoing queue; its connection thread then ends the connection.
  virtual void disconnect(std::uint64_t client) = 0;
};

// This machine's name: /proc/sys/kernel/hostname, else /etc/hostname, trimmed; "This computer"
// when neither gives one.
std::string local_machine_name();

}  // namespace qc
