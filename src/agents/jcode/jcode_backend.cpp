#include "agents/jcode/jcode_backend.h"

#include <filesystem>
#include <system_error>

#include "agents/jcode/jcode_protocol.h"

namespace qc::jcode {
namespace {

using Words = std::vector<std::string>;

constexpr std::string_view kHomeFallbacks[] = {".local/bin/jcode", ".cargo/bin/jcode"};

class JcodeBackend final : public agents::AgentBackend {
 public:
  Provider kind() const override { return Provider::Jcode; }
  std::string_view override_variable() const override { return "QUORLINE_CODE_JCODE_BIN"; }
  std::span<const std::string_view> home_fallbacks() const override { return kHomeFallbacks; }

  // A private folder for jcode's runtime files; when it can't be made, JCODE_RUNTIME_DIR stays unset.
  void set_home(process::Command& command, const std::string& home) const override {
    const std::filesystem::path runtime = std::filesystem::path(home) / "runtime";
    std::error_code ec;
    std::filesystem::create_directories(runtime, ec);
    if (!ec && std::filesystem::is_directory(runtime, ec)) {
      std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                   ec);
      command.env.set("JCODE_RUNTIME_DIR", runtime.string());
    }
    command.env.set("JCODE_HOME", home);
  }

  Words launch_arguments(const agents::LaunchRequest&, Words launch_args) const override {
    append_api_arguments(launch_args);
    return launch_args;
  }

  // Its tools reach it through "configure_tools".
  void wire_tools(const agents::LaunchRequest&, const std::optional<agents::McpEndpoint>&,
                  const agents::LaunchServices&, agents::LaunchPlan&) const override {}

  // The browser paragraph rides on its first "send_message".
  bool takes_system_prompt() const override { return false; }

  std::optional<Words> one_shot_arguments(std::string_view, std::optional<ReasoningLevel>) const override {
    return std::nullopt;
  }

  std::unique_ptr<agents::AgentProtocol> make_protocol(agents::ProtocolHost& host) const override {
    return std::make_unique<JcodeProtocol>(host);
  }
};

}  // namespace

const agents::AgentBackend& backend() {
  static const JcodeBackend instance;
  return instance;
}

void append_api_arguments(std::vector<std::string>& args) {
  for (const char* word : {"--no-update", "api", "--stdio"}) args.emplace_back(word);
}

}  // namespace qc::jcode
