#include "agents/pi/pi_backend.h"

#include <dirent.h>

#include "agents/pi/pi_protocol.h"

namespace qc::pi {
namespace {

using Words = std::vector<std::string>;

constexpr std::string_view kHomeFallbacks[] = {".local/bin/pi", ".npm-global/bin/pi", ".bun/bin/pi", ".volta/bin/pi"};

void append(Words& args, std::initializer_list<std::string_view> words) {
  for (auto w : words) args.emplace_back(w);
}

// "provider/model" names both; the model keeps any further slash. A model without one names
// neither, and Pi takes its own default.
void append_model(Words& args, std::string_view model) {
  const auto slash = model.find('/');
  if (slash == std::string_view::npos) return;
  append(args, {"--provider", model.substr(0, slash), "--model", model.substr(slash + 1)});
}

class PiBackend final : public agents::AgentBackend {
 public:
  Provider kind() const override { return Provider::Pi; }
  std::string_view override_variable() const override { return "QUORLINE_CODE_PI_BIN"; }
  std::span<const std::string_view> home_fallbacks() const override { return kHomeFallbacks; }

  // Every Node version of nvm, in the listing's own order: the first that has Pi wins.
  Words late_fallbacks(const std::string& home) const override {
    Words candidates;
    const std::string versions = home + (home.back() == '/' ? "" : "/") + ".nvm/versions/node";
    DIR* dir = ::opendir(versions.c_str());
    if (!dir) return candidates;
    while (dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      candidates.push_back(versions + "/" + std::string(name) + "/bin/pi");
    }
    ::closedir(dir);
    return candidates;
  }

  void set_home(process::Command& command, const std::string& home) const override {
    command.env.set("PI_CODING_AGENT_DIR", home);
  }

  // Pi runs under the node beside it, so its own folder comes first on PATH, over the instance's.
  void finish_command(agents::AgentCommand& command, const process::Environment& env) const override {
    const auto slash = command.program.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : command.program.substr(0, slash);
    if (slash == 0) parent = "/";
    if (!parent.empty() && parent.find(':') == std::string::npos)
      command.command.env.set("PATH", agents::path_with_first(parent, env.get("PATH")));
  }

  Words launch_arguments(const agents::LaunchRequest& launch, Words launch_args) const override {
    Words args = {"--mode", "rpc"};
    if (launch.model) append_model(args, *launch.model);
    if (launch.effort) append(args, {"--thinking", wire_name(*launch.effort)});
    if (launch.resume) append(args, {"--session", *launch.resume});
    args.insert(args.end(), std::make_move_iterator(launch_args.begin()), std::make_move_iterator(launch_args.end()));
    return args;
  }

  // The extension file reads the endpoint from the environment; without tools the variables go,
  // so an inherited endpoint of another thread never reaches this one.
  void wire_tools(const agents::LaunchRequest&, const std::optional<agents::McpEndpoint>& endpoint,
                  const agents::LaunchServices& services, agents::LaunchPlan& plan) const override {
    if (services.pi_extension_path) {
      if (auto path = services.pi_extension_path()) append(plan.command.args, {"--extension", *path});
    }
    auto& env = plan.command.env;
    if (endpoint) {
      env.set("QUORLINE_CODE_MCP_URL", endpoint->url);
      env.set("QUORLINE_CODE_MCP_TOKEN", endpoint->token);
    } else {
      env.unset("QUORLINE_CODE_MCP_URL");
      env.unset("QUORLINE_CODE_MCP_TOKEN");
    }
  }

  bool takes_system_prompt() const override { return true; }

  std::optional<Words> one_shot_arguments(std::string_view model, std::optional<ReasoningLevel> level) const override {
    Words args = {"-p", "--no-session", "--no-tools"};
    append_model(args, model);
    if (level) append(args, {"--thinking", wire_name(*level)});
    return args;
  }

  std::unique_ptr<agents::AgentProtocol> make_protocol(agents::ProtocolHost& host) const override {
    return std::make_unique<PiProtocol>(host);
  }
};

}  // namespace

const agents::AgentBackend& backend() {
  static const PiBackend instance;
  return instance;
}

}  // namespace qc::pi
