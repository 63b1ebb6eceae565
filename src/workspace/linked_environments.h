#pragma once
// What the workspace needs of the remote link for the settings: the linked environments with
// the settings they offered, the way to send them a settings patch, and the link server whose
// clients can be disconnected. The remote link fills these; until then there are none.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/settings.h"
#include "store/settings_patch.h"

namespace qc {

// A linked machine as the workspace knows it.
struct LinkedEnvironment {
  std::string id;     // its RemoteHost id
  std::string label;  // its name trimmed, or its fallback text
  bool connected = false;
  std::optional<Settings> offered;  // the settings it offered, none before it has
};

class LinkedEnvironments {
 public:
  virtual ~LinkedEnvironments() = default;
  virtual std::vector<LinkedEnvironment> environments() const = 0;
  // Queues an update_settings message to that environment's link client; never waits.
  virtual void send_update_settings(const std::string& id, const SettingsPatch& patch) = 0;
  // Lays the patch over the copy the environment offered, when it offered one.
  virtual void apply_to_offered(const std::string& id, const SettingsPatch& patch) = 0;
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
