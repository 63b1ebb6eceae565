#pragma once
// Everything a client sends its host: one compact JSON object per websocket text frame, tagged
// by "type". A host reads every frame of a client with parse_client_message.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/provider.h"
#include "records/project_source.h"
#include "records/record_types.h"
#include "remote/protocol/device_call.h"
#include "remote/protocol/thread_action.h"
#include "remote/protocol/upload.h"
#include "store/settings_patch.h"

namespace qc::remote {

struct ClientHello {
  std::string key;  // the link key: compared by the host, never shown or logged
  std::string name;
  std::uint32_t protocol = 0;
  bool operator==(const ClientHello&) const = default;
};
struct ClientSubscribe {
  std::string thread;
  bool operator==(const ClientSubscribe&) const = default;
};
struct ClientUnsubscribe {
  std::string thread;
  bool operator==(const ClientUnsubscribe&) const = default;
};
struct ClientAction {
  std::string thread;
  ThreadAction action;
  bool operator==(const ClientAction&) const = default;
};
struct ClientCreate {
  std::uint64_t reference = 0;  // echoed by `created`
  std::filesystem::path project;
  std::string instance;
  Provider provider = Provider::Claude;
  std::optional<std::string> model;  // none: the instance's default
  std::string permission_mode;
  std::string reasoning;
  bool fast_mode = false;
  bool worktree = false;
  std::optional<std::string> base;  // none: the usual branch
  std::string text;
  std::vector<Upload> attachments;
  bool operator==(const ClientCreate&) const = default;
};
struct ClientUpdateSettings {
  SettingsPatch patch;
  bool operator==(const ClientUpdateSettings&) const = default;
};
struct ClientListFolders {
  std::string path;  // as the user typed it; the host resolves it
  bool operator==(const ClientListFolders&) const = default;
};
struct ClientAddProject {
  ProjectSource source;
  bool operator==(const ClientAddProject&) const = default;
};
struct ClientTerminalOpen {
  std::uint64_t terminal = 0;  // chosen by the client
  std::optional<std::string> thread;
  std::filesystem::path project;
  std::uint16_t columns = 0;
  std::uint16_t lines = 0;
  bool operator==(const ClientTerminalOpen&) const = default;
};
struct ClientTerminalInput {
  std::uint64_t terminal = 0;
  std::string data;  // base64
  bool operator==(const ClientTerminalInput&) const = default;
};
struct ClientTerminalResize {
  std::uint64_t terminal = 0;
  std::uint16_t columns = 0;
  std::uint16_t lines = 0;
  bool operator==(const ClientTerminalResize&) const = default;
};
struct ClientTerminalClose {
  std::uint64_t terminal = 0;
  bool operator==(const ClientTerminalClose&) const = default;
};
struct ClientDevice {
  std::uint64_t request = 0;  // echoed by `device_reply`
  DeviceCall call;
  bool operator==(const ClientDevice&) const = default;
};

struct ClientMessage {
  using Hello = ClientHello;
  using Subscribe = ClientSubscribe;
  using Unsubscribe = ClientUnsubscribe;
  using Action = ClientAction;
  using Create = ClientCreate;
  using UpdateSettings = ClientUpdateSettings;
  using ListFolders = ClientListFolders;
  using AddProject = ClientAddProject;
  using TerminalOpen = ClientTerminalOpen;
  using TerminalInput = ClientTerminalInput;
  using TerminalResize = ClientTerminalResize;
  using TerminalClose = ClientTerminalClose;
  using Device = ClientDevice;

  // Declaration order = tag order: "hello", "subscribe", "unsubscribe", "action", "create",
  // "update_settings", "list_folders", "add_project", "terminal_open", "terminal_input",
  // "terminal_resize", "terminal_close", "device".
  using Kind = std::variant<Hello, Subscribe, Unsubscribe, Action, Create, UpdateSettings, ListFolders, AddProject,
                            TerminalOpen, TerminalInput, TerminalResize, TerminalClose, Device>;
  Kind kind;

  bool operator==(const ClientMessage&) const = default;

  std::string_view tag() const;

  // Appends the compact object, "type" first. Fails, writing nothing, when a path is not UTF-8
  // ("path contains invalid UTF-8 characters"): the message is then not sent.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  // One frame's text: a complete message or one error text.
  static RecordResult<ClientMessage> from_json(std::string_view text);
};

// The same as ClientMessage::from_json.
RecordResult<ClientMessage> parse_client_message(std::string_view text);

}  // namespace qc::remote
