#include "agents/core/agent_program.h"

#include <sys/stat.h>

#include <vector>

#include "agents/core/agent_backend.h"
#include "paths/home_paths.h"
#include "process/program_path.h"
#include "store/dirs.h"
#include "store/secrets.h"
#include "text/white_space.h"

namespace qc::agents {

const std::array<std::string_view, 10> kInheritedAgentVariables = {
    "CLAUDECODE",
    "CLAUDE_CODE_ENTRYPOINT",
    "CLAUDE_CODE_SESSION_ID",
    "CLAUDE_CODE_CHILD_SESSION",
    "CLAUDE_CODE_SESSION_ATTENDED",
    "CLAUDE_CODE_EXECPATH",
    "CLAUDE_CODE_MESSAGING_SOCKET",
    "CLAUDE_CODE_MESSAGING_TOKEN",
    "CLAUDE_AGENT_SDK_VERSION",
    "CLAUDE_PID",
};

namespace {

bool qualifies(const std::string& path) { return !path.empty() && path[0] == '/' && process::is_executable_file(path); }

std::string join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace

std::optional<std::string> resolve_agent_program(const AgentBackend& backend, const ProviderInstance& instance,
                                                 const process::Environment& env) {
  const std::string_view name = backend.program_name();
  if (instance.id == name) {
    if (auto forced = env.get(backend.override_variable())) return *forced;
  }
  const std::string_view typed = text::trim(instance.binary);
  if (!typed.empty()) return expand_home(typed, env.get("HOME"));

  if (auto path = env.get("PATH")) {
    if (auto found = process::find_program(name, *path)) return *found;
  }
  const std::string home = env.get("HOME").value_or("");
  const bool home_usable = !home.empty() && home[0] == '/';
  if (home_usable) {
    for (auto rel : backend.home_fallbacks()) {
      std::string candidate = join(home, rel);
      if (qualifies(candidate)) return candidate;
    }
  }
  for (std::string_view dir : {"/usr/local/bin", "/usr/bin"}) {
    std::string candidate = join(dir, name);
    if (qualifies(candidate)) return candidate;
  }
  if (home_usable) {
    for (const auto& candidate : backend.late_fallbacks(home)) {
      if (qualifies(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

Result<AgentCommand> agent_command(const AgentBackend& backend, const ProviderInstance& instance,
                                   const process::Environment& env, const SecretsLoader& secrets) {
  auto program = resolve_agent_program(backend, instance, env);
  if (!program) {
    return Failure("could not find the `" + std::string(backend.program_name()) +
                   "` CLI on PATH (set its path in Settings → Providers)");
  }
  AgentCommand out;
  out.program = *program;
  out.command.program = *program;
  out.command.env = env;
  for (auto key : kInheritedAgentVariables) out.command.env.unset(key);

  const std::string_view home_text = text::trim(instance.home);
  if (!home_text.empty()) backend.set_home(out.command, expand_home(home_text, env.get("HOME")));

  std::optional<std::map<std::string, std::string>> loaded;
  for (const auto& var : instance.env) {
    const std::string key(text::trim(var.key));
    if (key.empty()) continue;
    if (var.sensitive) {
      if (!loaded) loaded = secrets ? secrets() : qc::load_secrets();
      auto it = loaded->find(instance.id + "/" + key);
      out.command.env.set(key, it == loaded->end() ? std::string() : it->second);
    } else {
      out.command.env.set(key, var.value);
    }
  }

  backend.finish_command(out, env);
  return out;
}

std::optional<std::uint64_t> parse_auto_compact_window(std::string_view text) {
  if (auto tokens = auto_compact_tokens(text)) return *tokens;
  return std::nullopt;
}

SecretsLoader default_secrets_loader() {
  return [] { return qc::load_secrets(); };
}

std::optional<std::string> default_device_bin_dir() {
  auto data = qc::data_dir();
  if (!data) return std::nullopt;
  return (*data / "device" / "bin").string();
}

std::string display_name(const ProviderInstance& instance) {
  const std::string_view name = text::trim(instance.name);
  if (!name.empty()) return std::string(name);
  return std::string(label(instance.kind));
}

std::string path_with_first(const std::string& folder, const std::optional<std::string>& search_path) {
  if (!search_path || search_path->empty()) return folder;
  return folder + ":" + *search_path;
}

void prepend_device_bin_to_path(process::Environment& env, const std::string& device_bin_dir) {
  if (device_bin_dir.find(':') != std::string::npos) return;
  env.set("PATH", path_with_first(device_bin_dir, env.get("PATH")));
}

}  // namespace qc::agents
