#pragma once
// One linked host as this machine uses it: the saved entry it was made from, where its link
// client stands, the settings it offered, and the client itself with the handle its mirror
// threads send through.

#include <memory>
#include <optional>
#include <string>

#include "remote/module/client_mirror_link.h"
#include "remote/remote_client.h"
#include "store/settings.h"
#include "store/settings_lists.h"
#include "workspace/remote_connections.h"

namespace qc::remote {

struct RemoteEnvironment {
  EnvironmentState state = EnvironmentState::Connecting;
  // The host's name while Connected, the message when Failed, the reason when Denied.
  std::string state_text;
  qc::RemoteHost host;  // as saved when the environment was made
  std::optional<Settings> offered_settings;
  std::unique_ptr<RemoteClient> client;
  std::shared_ptr<ClientMirrorLink> link;
};

// The name the user knows a host by: its name trimmed, or its address when the name is blank.
std::string environment_label(const qc::RemoteHost& host);

// The palette's line for an environment that is not connected: "Connecting…" while it tries,
// "{label} isn't connected." otherwise; empty while it is connected.
std::string environment_row_detail(const RemoteEnvironment& environment);

}  // namespace qc::remote
