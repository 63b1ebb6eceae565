#pragma once
// Everything a host sends a client: one compact JSON object per websocket text frame, tagged by
// "type". A client reads every frame of its host with parse_server_message.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.h"
#include "records/record_types.h"
#include "records/saved_item.h"
#include "remote/protocol/project_records.h"
#include "remote/protocol/thread_records.h"

namespace qc::remote {

struct ServerWelcome {
  std::string host;
  std::string version;
  std::uint32_t protocol = 0;
  bool operator==(const ServerWelcome&) const = default;
};
struct ServerDenied {
  std::string reason;
  bool operator==(const ServerDenied&) const = default;
};
struct ServerState {
  std::vector<ProjectInfo> projects;
  std::vector<ThreadSummary> threads;
  bool operator==(const ServerState&) const = default;
};
// One thread the client follows, with the window of its timeline from `from` to `len` - 1.
struct ServerThread {
  ThreadSummary summary;
  ThreadDetail detail;
  std::uint64_t from = 0;
  std::uint64_t len = 0;
  std::vector<SavedItem> items;
  bool operator==(const ServerThread&) const = default;
};
struct ServerCreated {
  std::uint64_t reference = 0;
  std::string thread;
  bool operator==(const ServerCreated&) const = default;
};
struct ServerError {
  std::string message;
  bool operator==(const ServerError&) const = default;
};
struct ServerSettings {
  json::Value values = json::Value::object();  // setting key -> value, in the host's order
  bool operator==(const ServerSettings&) const = default;
};
struct ServerFolders {
  std::string path;  // as the client sent it
  std::vector<Folder> folders;
  bool truncated = false;
  std::optional<std::string> error;
  bool operator==(const ServerFolders&) const = default;
};
struct ServerProjectAdded {
  std::filesystem::path path;
  bool operator==(const ServerProjectAdded&) const = default;
};
struct ServerTerminalOutput {
  std::uint64_t terminal = 0;
  std::string data;  // base64 of at most 65,536 bytes
  bool operator==(const ServerTerminalOutput&) const = default;
};
struct ServerTerminalExited {
  std::uint64_t terminal = 0;
  std::optional<std::string> error;  // none when a running shell ended by itself
  bool operator==(const ServerTerminalExited&) const = default;
};
struct ServerDeviceReply {
  std::uint64_t request = 0;
  std::optional<json::Value> ok;  // a null answer reads as none
  std::optional<std::string> error;
  bool operator==(const ServerDeviceReply&) const = default;
};
struct ServerDeviceState {
  json::Value state = json::Value::object();  // the host's whole device state
  bool operator==(const ServerDeviceState&) const = default;
};
struct ServerDeviceOpened {
  std::string thread;
  json::Value device = json::Value::object();  // the device's summary
  bool operator==(const ServerDeviceOpened&) const = default;
};
struct ServerDeviceClosed {
  std::string thread;
  std::optional<std::string> device;  // none: every device of the thread
  bool operator==(const ServerDeviceClosed&) const = default;
};

struct ServerMessage {
  using Welcome = ServerWelcome;
  using Denied = ServerDenied;
  using State = ServerState;
  using Thread = ServerThread;
  using Created = ServerCreated;
  using Error = ServerError;
  using Settings = ServerSettings;
  using Folders = ServerFolders;
  using ProjectAdded = ServerProjectAdded;
  using TerminalOutput = ServerTerminalOutput;
  using TerminalExited = ServerTerminalExited;
  using DeviceReply = ServerDeviceReply;
  using DeviceState = ServerDeviceState;
  using DeviceOpened = ServerDeviceOpened;
  using DeviceClosed = ServerDeviceClosed;

  // Declaration order = tag order: "welcome", "denied", "state", "thread", "created", "error",
  // "settings", "folders", "project_added", "terminal_output", "terminal_exited",
  // "device_reply", "device_state", "device_opened", "device_closed".
  using Kind = std::variant<Welcome, Denied, State, Thread, Created, Error, Settings, Folders, ProjectAdded,
                            TerminalOutput, TerminalExited, DeviceReply, DeviceState, DeviceOpened, DeviceClosed>;
  Kind kind;

  bool operator==(const ServerMessage&) const = default;

  std::string_view tag() const;

  // Appends the compact object, "type" first. Fails, writing nothing, when a path in it is not
  // UTF-8 ("path contains invalid UTF-8 characters"): the message is then not sent.
  [[nodiscard]] json::Error serialize(std::string& out) const;
  // One frame's text: a complete message or one error text.
  static RecordResult<ServerMessage> from_json(std::string_view text);
};

// The same as ServerMessage::from_json.
RecordResult<ServerMessage> parse_server_message(std::string_view text);

}  // namespace qc::remote
