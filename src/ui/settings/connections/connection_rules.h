#pragma once
// The Connections page's rules as plain functions: the server's status line, the masked key, the
// pairing code, each saved environment's status, the id a new environment gets, the addresses
// `hostname -I` printed, and what the add-environment form stores.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings_lists.h"
#include "store/settings_store.h"
// First: it brings Qt's std::hash<QString>, which the light's pulse clock uses.
#include "workspace/remote_connections.h"
#include "ui/metal/small_elements.h"

namespace qc::ui::connections {

struct StatusLine {
  std::string text;
  metal::LedState led = metal::LedState::Off;
  bool pulse = false;
  friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

// Each address followed by ":" and the port, in the order given.
std::vector<std::string> local_addresses(const std::vector<std::string>& ipv4, std::uint16_t port);
// The row "Status" from the link's state and this drawing's local addresses (with their port).
StatusLine server_status(const ConnectionsSnapshot& snapshot, const std::vector<std::string>& addresses);
// Shown: the key as stored. Masked: twelve bullets and the key's last four characters.
std::string key_text(std::string_view key, bool show);
// The first local address, "/" and the key; none without a local address.
std::optional<std::string> pairing_code(const std::vector<std::string>& addresses, std::string_view key);
// The saved environment's status text and light; its entry is the one with the host's id.
StatusLine environment_status(const RemoteHost& host, const ConnectionsSnapshot& snapshot);
// Its name trimmed, or its address when the name is blank.
std::string environment_label(const RemoteHost& host);
// The normalised address, " · " and the status text.
std::string environment_description(const RemoteHost& host, const StatusLine& status);
// "remote-" and the smallest number no saved id has.
std::string next_remote_id(const std::vector<std::string>& ids);
// The words of `hostname -I`'s output that read as dotted-decimal IPv4 addresses, in order.
std::vector<std::string> ipv4_words(std::string_view output);

inline constexpr const char* kAddEnvironmentError = "Enter the other device's pairing code, or its address and key.";
// The host the form adds (enabled, not yet offered), or none when the address or the key is
// missing.
std::optional<RemoteHost> environment_to_add(std::string_view pairing, std::string_view name, std::string_view key,
                                             const std::vector<std::string>& saved_ids);

// What one drawing of the page shows, from the stored link settings, the link's state and the
// IPv4 addresses of the moment.
struct ClientLine {
  std::uint64_t id = 0;
  std::string description;  // its name, " · " and its address
  friend bool operator==(const ClientLine&, const ClientLine&) = default;
};
struct EnvironmentLine {
  std::string id;
  std::string label;
  std::string description;
  StatusLine status;
  bool enabled = false;
  friend bool operator==(const EnvironmentLine&, const EnvironmentLine&) = default;
};
struct ConnectionsView {
  bool serving_allowed = false;  // rows under "Allow remote connections" show
  StatusLine status;
  std::string key_text;
  std::optional<std::string> pairing_code;
  std::vector<ClientLine> clients;
  std::vector<EnvironmentLine> environments;
  friend bool operator==(const ConnectionsView&, const ConnectionsView&) = default;
};
ConnectionsView connections_view(const settings_store::RemoteSettings& settings, const ConnectionsSnapshot& snapshot,
                                 const std::vector<std::string>& ipv4, bool show_key);

}  // namespace qc::ui::connections
