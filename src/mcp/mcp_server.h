#pragma once
// The loopback MCP server the agents call back into. Each request carries a bearer token that
// binds it to one thread of the workbench; tool calls go to the tool-call channel and block
// only their own connection.
//
// Threads: "mcp-listener" accepts, one "mcp-connection" serves each client. Both belong to the
// server: its destructor wakes them (calls still waiting are answered as shutting down) and
// joins them.

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "agents/core/launch_request.h"
#include "mcp/tool_call_channel.h"
#include "mcp/tool_registry.h"

namespace qc::mcp {

struct McpServerOptions {
  // A connection that showed a valid token and then sent no byte for this long, between or
  // inside requests, is closed.
  std::chrono::milliseconds idle_timeout = std::chrono::minutes(5);
  // A token's connections beyond this many are answered 503 and closed. Each thread's token is
  // bounded alone (an SDK client may hold several), never by a count shared with other threads.
  std::size_t max_connections_per_token = 32;
  // A connection that has not shown a valid token gets this long for each whole request, head
  // and body, however the bytes trickle in.
  std::chrono::milliseconds stranger_deadline = std::chrono::seconds(3);
  // At most this many such connections older than `stranger_grace` stay open: a new connection
  // closes the oldest of them, so strangers never hold the places of the agents. A connection
  // younger than that is never closed for room (an agent shows its token at once).
  std::size_t max_strangers = 32;
  std::chrono::milliseconds stranger_grace = std::chrono::milliseconds(500);
  // Connections younger than `stranger_grace` beyond this many wait in the lobby: a connection
  // there whose request shows a valid token within `lobby_wait` is served, any other is answered
  // 503 and closed, and so is the oldest when more than `max_lobby` wait. So a flood of
  // connections never refuses a thread's own calls.
  std::size_t max_new_connections = 256;
  std::size_t max_lobby = 1024;
  std::chrono::milliseconds lobby_wait = std::chrono::seconds(1);
  // A request without a known token whose body is larger is answered 401 without reading it.
  std::size_t unauthorised_body_limit = 64u << 10;
  // The source of tokens (48 hex digits from the system's random source); none when it fails.
  std::function<std::optional<std::string>()> new_token = {};
};

class McpServer {
 public:
  // Binds 127.0.0.1 on a port the system picks and starts the listener; none when that fails
  // or the random source gives no token. The tools are read from the connection threads: they
  // must not change while the server runs, and outlive it.
  static std::unique_ptr<McpServer> start(ToolCallSender calls, const ToolRegistry& tools,
                                          McpServerOptions options = {});
  ~McpServer();
  McpServer(const McpServer&) = delete;
  McpServer& operator=(const McpServer&) = delete;

  // "http://127.0.0.1:<port>/mcp".
  const std::string& url() const { return url_; }
  int port() const { return port_; }

  // The thread's address and token; the token is made at the first call and kept. None when
  // no token can be made.
  std::optional<agents::McpEndpoint> endpoint_for_thread(const std::string& thread);
  void set_thread_tools(const std::string& thread, ToolGroups groups);
  // A thread that never recorded its groups is offered the registry's default groups.
  ToolGroups thread_tools(const std::string& thread) const;

  std::size_t open_connections() const;

 private:
  struct Connection;
  McpServer(int listen_fd, int stop_fd, int port, ToolCallSender calls, const ToolRegistry& tools,
            McpServerOptions options);

  struct Waiting;
  void accept_loop();
  // Serves the connection on a thread of its own; false when none could be made.
  bool start_connection(int fd);
  // A connection in the lobby has bytes: true when it is settled (served or refused).
  bool settle_waiting(int fd);
  void serve(int fd, Connection* self);
  void reap_finished();
  // False when the new connections' places are all taken; else closes the oldest strangers past
  // their grace when theirs are.
  bool make_room_for_stranger();
  // Counts the connection among its token's unless their places are all taken.
  bool trust(Connection* self, const std::string& thread);
  std::optional<std::string> thread_for_token(const std::string& token) const;
  ToolAnswer call_tool(const std::string& thread, std::string name, json::Value arguments);

  const int listen_fd_;
  const int stop_fd_;
  const int port_;
  const std::string url_;
  const ToolCallSender calls_;
  const ToolRegistry& tools_;
  const McpServerOptions options_;

  // The token lock guards both token maps; the tools lock guards the tool groups. Neither is
  // held with the other, nor over a call or any I/O. Tokens are found by a full scan in
  // constant-time comparisons, so timing tells nothing about a guessed token.
  mutable std::mutex token_mu_;
  std::vector<std::pair<std::string, std::string>> thread_by_token_;
  std::map<std::string, std::string> token_by_thread_;
  mutable std::mutex tools_mu_;
  std::map<std::string, ToolGroups> tools_by_thread_;

  mutable std::mutex connections_mu_;
  std::list<Connection> connections_;
  std::set<ToolCallWait*> waiting_;
  bool stopping_ = false;

  std::thread listener_;
};

}  // namespace qc::mcp
