#pragma once
// The remote link's live state as the Connections page reads it, and the settings offer a
// client makes when it first hears a host's settings. The remote workspace implements
// `ConnectionsStatus` and adds it to the module pool; the settings pages' module implements
// `SettingsOffers` and adds it there for the remote workspace's client pump to call. Neither side
// names the other.

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/settings.h"

namespace qc {

// Where a remote environment's link client stands.
enum class EnvironmentState : std::uint8_t { Connecting, Connected, Failed, Denied };

struct ConnectedClient {
  std::string name;     // the name it gave in its hello
  std::string address;  // dotted IPv4 address, ":" and port
  std::uint64_t id = 0;
  friend bool operator==(const ConnectedClient&, const ConnectedClient&) = default;
};

struct EnvironmentStatus {
  std::string host_id;  // the RemoteHost id
  EnvironmentState state = EnvironmentState::Connecting;
  // The host machine's name when Connected, the message when Failed, the reason when Denied
  // ("Wrong key."), empty while Connecting.
  std::string text;
  friend bool operator==(const EnvironmentStatus&, const EnvironmentStatus&) = default;
};

// A copy of the link's state for one drawing of the page.
struct ConnectionsSnapshot {
  std::vector<ConnectedClient> clients;                 // in connection order
  std::vector<EnvironmentStatus> environment_states;    // one per remote environment, in order
  std::optional<std::string> server_error;              // the last failed start of the server
  bool serving = false;                                 // a link server runs
  std::uint16_t port = 0;                               // its port; read only while serving
  friend bool operator==(const ConnectionsSnapshot&, const ConnectionsSnapshot&) = default;
};

class ConnectionsStatus {
 public:
  virtual ~ConnectionsStatus() = default;
  // Copies only; on the UI thread.
  virtual ConnectionsSnapshot connections_snapshot() const = 0;
  // The server drops that client and the workspace forgets it (and the shells it opened); an id
  // no longer connected changes nothing.
  virtual void disconnect_client(std::uint64_t client) = 0;
  // Runs `fn` on the UI thread after the snapshot may have changed, while `receiver` lives.
  virtual QMetaObject::Connection follow(const QObject* receiver, std::function<void()> fn) = 0;
};

// What the client pump hands over when a host's `settings` message arrived while the saved
// host was not yet offered.
struct HostSettingsOffer {
  std::string environment_id;  // the RemoteHost id
  std::string label;           // its name trimmed when not blank, else its address
  Settings offered;            // the built-in defaults with the host's values set
};

class SettingsOffers {
 public:
  virtual ~SettingsOffers() = default;
  // Marks the saved host as offered (settings.json, through the settings service; the caller has
  // set its own copy of the host's flag first, so the link is kept) and, when this device's
  // shared settings differ from the offered ones, asks the user once in the window's dialog.
  virtual void offer_settings(const HostSettingsOffer& offer) = 0;
};

}  // namespace qc
