#include "ui/settings/connections/connection_rules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <algorithm>

#include "remote/link_address.h"
#include "text/white_space.h"

namespace qc::ui::connections {

namespace {

using metal::LedState;

// Dotted decimal: four numbers of one to three digits, each at most 255.
bool is_ipv4(std::string_view word) {
  int parts = 0;
  while (true) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') {
      value = value * 10 + unsigned(word[digits] - '0');
      if (++digits > 3) return false;
    }
    if (digits == 0 || value > 255) return false;
    ++parts;
    word.remove_prefix(digits);
    if (word.empty()) return parts == 4;
    if (word.front() != '.' || parts == 4) return false;
    word.remove_prefix(1);
  }
}

std::string join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

}  // namespace

std::vector<std::string> local_addresses(const std::vector<std::string>& ipv4, std::uint16_t port) {
  std::vector<std::string> out;
  out.reserve(ipv4.size());
  for (const std::string& address : ipv4) out.push_back(address + ":" + std::to_string(port));
  return out;
}

StatusLine server_status(const ConnectionsSnapshot& snapshot, const std::vector<std::string>& addresses) {
  if (snapshot.server_error) return {*snapshot.server_error, LedState::Red, false};
  if (!snapshot.serving) return {"Starting…", LedState::Amber, true};
  if (!addresses.empty()) return {"Listening at " + join(addresses, ", ") + ".", LedState::Green, false};
  return {"Listening on port " + std::to_string(snapshot.port) + ".", LedState::Green, false};
}

std::string key_text(std::string_view key, bool show) {
  if (show) return std::string(key);
  std::string out;
  for (int i = 0; i < 12; ++i) out += "\u2022";
  // Characters, not bytes: a key typed by hand may hold any text.
  const QList<uint> chars = QString::fromUtf8(key.data(), qsizetype(key.size())).toUcs4();
  const QList<uint> tail = chars.mid(std::max<qsizetype>(0, chars.size() - 4));
  out += QString::fromUcs4(reinterpret_cast<const char32_t*>(tail.constData()), tail.size()).toStdString();
  return out;
}

std::optional<std::string> pairing_code(const std::vector<std::string>& addresses, std::string_view key) {
  if (addresses.empty()) return std::nullopt;
  return addresses.front() + "/" + std::string(key);
}

StatusLine environment_status(const RemoteHost& host, const ConnectionsSnapshot& snapshot) {
  if (!host.enabled) return {"Off", LedState::Off, false};
  const auto entry = std::find_if(snapshot.environment_states.begin(), snapshot.environment_states.end(),
                                  [&](const EnvironmentStatus& e) { return e.host_id == host.id; });
  if (entry == snapshot.environment_states.end()) return {"Connecting…", LedState::Amber, false};
  switch (entry->state) {
    case EnvironmentState::Connecting: return {"Connecting…", LedState::Amber, true};
    case EnvironmentState::Connected: return {"Connected to " + entry->text, LedState::Green, false};
    case EnvironmentState::Failed: return {"Retrying · " + entry->text, LedState::Red, false};
    case EnvironmentState::Denied: return {entry->text, LedState::Red, false};
  }
  return {"Connecting…", LedState::Amber, false};
}

std::string environment_label(const RemoteHost& host) {
  const std::string_view name = text::trim(host.name);
  return name.empty() ? host.address : std::string(name);
}

std::string environment_description(const RemoteHost& host, const StatusLine& status) {
  return remote::normalize_link_address(host.address) + " · " + status.text;
}

std::string next_remote_id(const std::vector<std::string>& ids) {
  for (std::size_t n = 1;; ++n) {
    std::string id = "remote-" + std::to_string(n);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) return id;
  }
}

std::vector<std::string> ipv4_words(std::string_view output) {
  // Invalid sequences become U+FFFD, which no address holds.
  const QString text = QString::fromUtf8(output.data(), qsizetype(output.size()));
  std::vector<std::string> out;
  for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    const std::string w = word.toStdString();
    if (is_ipv4(w)) out.push_back(w);
  }
  return out;
}

std::optional<RemoteHost> environment_to_add(std::string_view pairing, std::string_view name, std::string_view key,
                                             const std::vector<std::string>& saved_ids) {
  remote::PairingInput input = remote::parse_pairing_input(text::trim(pairing));
  const std::string_view typed_key = text::trim(key);
  if (!typed_key.empty()) input.key = std::string(typed_key);
  if (input.address.empty() || !input.key) return std::nullopt;
  RemoteHost host;
  host.id = next_remote_id(saved_ids);
  host.name = std::string(text::trim(name));
  host.address = std::move(input.address);
  host.key = std::move(*input.key);
  host.enabled = true;
  host.settings_offered = false;
  return host;
}

ConnectionsView connections_view(const settings_store::RemoteSettings& settings, const ConnectionsSnapshot& snapshot,
                                 const std::vector<std::string>& ipv4, bool show_key) {
  ConnectionsView view;
  view.serving_allowed = settings.remote_server;
  const std::vector<std::string> addresses = local_addresses(ipv4, settings.remote_port);
  view.status = server_status(snapshot, addresses);
  view.key_text = key_text(settings.remote_key, show_key);
  view.pairing_code = pairing_code(addresses, settings.remote_key);
  for (const ConnectedClient& c : snapshot.clients) view.clients.push_back({c.id, c.name + " · " + c.address});
  for (const RemoteHost& host : settings.remotes) {
    EnvironmentLine line;
    line.id = host.id;
    line.label = environment_label(host);
    line.status = environment_status(host, snapshot);
    line.description = environment_description(host, line.status);
    line.enabled = host.enabled;
    view.environments.push_back(std::move(line));
  }
  return view;
}

}  // namespace qc::ui::connections
