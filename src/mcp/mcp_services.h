#pragma once
// The app's MCP services: the registry of the app's tools, the server, started at the first
// launch that needs it and kept for the life of the app; the tool-call channel to the UI thread;
// and the Pi extension file, made at the first Pi launch. They reach the agent launch through its
// service hooks.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "agents/core/launch_request.h"
#include "mcp/mcp_server.h"
#include "mcp/tool_call_channel.h"
#include "mcp/tool_registry.h"

namespace qc::mcp {

class McpServices {
 public:
  struct Options {
    McpServerOptions server = {};
    // Where the Pi extension goes; the default is the program's data folder.
    std::function<std::optional<std::filesystem::path>()> data_dir = {};
  };

  // On the UI thread: tool calls are delivered there.
  McpServices();
  explicit McpServices(Options options);
  ~McpServices();  // stops the server first, so no call waits on a channel that is gone

  // The modules register their tools here while the program starts; the server's start seals it.
  ToolRegistry& tools() { return tools_; }
  const ToolRegistry& tools() const { return tools_; }

  // The server, started on the first call; none when it could not start (never retried).
  McpServer* server();
  std::optional<agents::McpEndpoint> endpoint_for_thread(const std::string& thread);
  // Records the thread's tool groups; false when there is no server.
  bool set_thread_tools(const std::string& thread, ToolGroups groups);
  ToolGroups thread_tools(const std::string& thread);

  // The extension file's path, made on the first call; none when it could not be written.
  std::optional<std::string> pi_extension_path();

  ToolCallChannel& tool_calls() { return channel_; }

  // Fills the launch's MCP and Pi hooks with these services.
  void wire(agents::LaunchServices& services);

 private:
  Options options_;
  ToolRegistry tools_;
  ToolCallChannel channel_;
  std::once_flag server_once_;
  std::unique_ptr<McpServer> server_;
  std::once_flag pi_once_;
  std::optional<std::string> pi_path_;
};

}  // namespace qc::mcp
