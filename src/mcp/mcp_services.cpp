#include "mcp/mcp_services.h"

#include "mcp/pi_extension.h"
#include "store/dirs.h"

namespace qc::mcp {

McpServices::McpServices() : McpServices(Options{}) {}

McpServices::McpServices(Options options) : options_(std::move(options)) {
  if (!options_.data_dir) options_.data_dir = [] { return data_dir(); };
}

McpServices::~McpServices() {
  server_.reset();
  channel_.close();
}

McpServer* McpServices::server() {
  std::call_once(server_once_, [this] {
    tools_.seal();
    server_ = McpServer::start(channel_.sender(), tools_, options_.server);
  });
  return server_.get();
}

std::optional<agents::McpEndpoint> McpServices::endpoint_for_thread(const std::string& thread) {
  auto* s = server();
  return s ? s->endpoint_for_thread(thread) : std::nullopt;
}

bool McpServices::set_thread_tools(const std::string& thread, ToolGroups groups) {
  auto* s = server();
  if (!s) return false;
  s->set_thread_tools(thread, std::move(groups));
  return true;
}

ToolGroups McpServices::thread_tools(const std::string& thread) {
  auto* s = server();
  return s ? s->thread_tools(thread) : ToolGroups{};
}

std::optional<std::string> McpServices::pi_extension_path() {
  std::call_once(pi_once_, [this] {
    auto dir = options_.data_dir();
    if (!dir) return;
    if (auto path = write_pi_extension(*dir, tools_)) pi_path_ = path->string();
  });
  return pi_path_;
}

void McpServices::wire(agents::LaunchServices& services) {
  services.set_mcp_thread_tools = [this](const std::string& thread, const std::vector<std::string>& groups) {
    return set_thread_tools(thread, groups);
  };
  services.mcp_endpoint_for_thread = [this](const std::string& thread) { return endpoint_for_thread(thread); };
  services.pi_extension_path = [this] { return pi_extension_path(); };
}

}  // namespace qc::mcp
