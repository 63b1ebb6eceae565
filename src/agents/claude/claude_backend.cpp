#include "agents/claude/claude_backend.h"

#include "agents/claude/claude_protocol.h"
#include "agents/claude/claude_read_lines.h"
#include "json/json.h"

namespace qc::claude {
namespace {

using Words = std::vector<std::string>;

constexpr std::string_view kHomeFallbacks[] = {".local/bin/claude", ".claude/local/claude"};

void append(Words& args, std::initializer_list<std::string_view> words) {
  for (auto w : words) args.emplace_back(w);
}

class ClaudeBackend final : public agents::AgentBackend {
 public:
  Provider kind() const override { return Provider::Claude; }
  std::string_view override_variable() const override { return "QUORLINE_CODE_CLAUDE_BIN"; }
  std::span<const std::string_view> home_fallbacks() const override { return kHomeFallbacks; }

  void set_home(process::Command& command, const std::string& home) const override {
    command.env.set("CLAUDE_CONFIG_DIR", home);
  }

  Words launch_arguments(const agents::LaunchRequest& launch, Words launch_args) const override {
    Words args;
    append(args, {"-p", "--input-format", "stream-json", "--output-format", "stream-json", "--verbose",
                  "--include-partial-messages", "--permission-prompt-tool", "stdio",
                  "--allow-dangerously-skip-permissions", "--permission-mode", wire_name(launch.permission_mode)});
    if (launch.model) append(args, {"--model", *launch.model});
    if (launch.effort) append(args, {"--effort", wire_name(*launch.effort)});
    if (launch.resume) append(args, {"--resume", *launch.resume});
    if (auto window = agents::parse_auto_compact_window(launch.instance.auto_compact)) {
      append(args, {"--settings"});
      args.push_back("{\"autoCompactWindow\":" + std::to_string(*window) + "}");
    }
    args.insert(args.end(), std::make_move_iterator(launch_args.begin()), std::make_move_iterator(launch_args.end()));
    return args;
  }

  void wire_tools(const agents::LaunchRequest&, const std::optional<agents::McpEndpoint>& endpoint,
                  const agents::LaunchServices&, agents::LaunchPlan& plan) const override {
    if (!endpoint) return;
    // The token is a secret: it goes into a private file, never onto the command line, where
    // every user of the machine could read it.
    auto& args = plan.command.args;
    plan.mcp_config = mcp_config_json(*endpoint);
    append(args, {"--mcp-config"});
    plan.mcp_config_arg = args.size();
    args.emplace_back();
    append(args, {"--allowedTools", "mcp__quorline-code"});
  }

  bool takes_system_prompt() const override { return true; }

  std::optional<Words> one_shot_arguments(std::string_view model, std::optional<ReasoningLevel> level) const override {
    Words args = {"-p", "--output-format",     "text",    "--no-session-persistence", "--tools",
                  "",   "--strict-mcp-config", "--model", std::string(model)};
    if (level && *level >= ReasoningLevel::Low) append(args, {"--effort", wire_name(*level)});
    return args;
  }

  std::unique_ptr<agents::AgentProtocol> make_protocol(agents::ProtocolHost& host) const override {
    return std::make_unique<ClaudeProtocol>(host);
  }
  agents::LineReader line_reader() const override { return &read_hot_line; }
};

}  // namespace

const agents::AgentBackend& backend() {
  static const ClaudeBackend instance;
  return instance;
}

std::string mcp_config_json(const agents::McpEndpoint& endpoint) {
  json::Value server = json::Value::object();
  server["type"] = "http";
  server["url"] = endpoint.url;
  server["headers"] = json::Value::object({{"Authorization", "Bearer " + endpoint.token}});
  server["timeout"] = 3900000;
  json::Value servers = json::Value::object();
  servers["quorline-code"] = std::move(server);
  json::Value config = json::Value::object();
  config["mcpServers"] = std::move(servers);
  return json::write_compact(config);
}

}  // namespace qc::claude
