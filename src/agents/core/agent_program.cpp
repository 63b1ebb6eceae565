#include "agents/core/agent_program.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "paths/home_paths.h"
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

std::vector<std::string_view> home_fallbacks(Provider kind) {
  switch (kind) {
    case Provider::Claude: return {".local/bin/claude", ".claude/local/claude"};
    case Provider::Pi: return {".local/bin/pi", ".npm-global/bin/pi", ".bun/bin/pi", ".volta/bin/pi"};
    case Provider::Jcode: return {".local/bin/jcode", ".cargo/bin/jcode"};
  }
  return {};
}

bool qualifies(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

std::string join(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::vector<std::string> split_path_list(std::string_view value) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= value.size()) {
    auto end = value.find(':', start);
    if (end == std::string_view::npos) end = value.size();
    out.emplace_back(value.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A folder put in front of a search path, whose own entries stay as they are; an empty or unset
// search path adds none.
std::string path_with_first(const std::string& folder, const std::optional<std::string>& search_path) {
  if (!search_path || search_path->empty()) return folder;
  return folder + ":" + *search_path;
}

}  // namespace

std::string_view program_name(Provider kind) {
  switch (kind) {
    case Provider::Claude: return "claude";
    case Provider::Pi: return "pi";
    case Provider::Jcode: return "jcode";
  }
  return "claude";
}

std::string_view override_variable(Provider kind) {
  switch (kind) {
    case Provider::Claude: return "QUORLINE_CODE_CLAUDE_BIN";
    case Provider::Pi: return "QUORLINE_CODE_PI_BIN";
    case Provider::Jcode: return "QUORLINE_CODE_JCODE_BIN";
  }
  return "QUORLINE_CODE_CLAUDE_BIN";
}

std::optional<std::string> resolve_agent_program(const ProviderInstance& instance, const process::Environment& env) {
  const std::string_view name = program_name(instance.kind);
  if (instance.id == name) {
    if (auto forced = env.get(override_variable(instance.kind))) return *forced;
  }
  const std::string_view typed = text::trim(instance.binary);
  if (!typed.empty()) return expand_home(typed, env.get("HOME"));

  if (auto path = env.get("PATH")) {
    for (const auto& dir : split_path_list(*path)) {
      if (dir.empty() || dir[0] != '/') continue;
      std::string candidate = join(dir, name);
      if (qualifies(candidate)) return candidate;
    }
  }
  const std::string home = env.get("HOME").value_or("");
  const bool home_usable = !home.empty() && home[0] == '/';
  if (home_usable) {
    for (auto rel : home_fallbacks(instance.kind)) {
      std::string candidate = join(home, rel);
      if (qualifies(candidate)) return candidate;
    }
  }
  for (std::string_view dir : {"/usr/local/bin", "/usr/bin"}) {
    std::string candidate = join(dir, name);
    if (qualifies(candidate)) return candidate;
  }
  if (instance.kind == Provider::Pi && home_usable) {
    const std::string versions = join(home, ".nvm/versions/node");
    if (DIR* dir = ::opendir(versions.c_str())) {
      std::vector<std::string> candidates;  // in the listing's own order
      while (dirent* entry = ::readdir(dir)) {
        std::string_view n = entry->d_name;
        if (n == "." || n == "..") continue;
        candidates.push_back(join(join(versions, n), "bin/pi"));
      }
      ::closedir(dir);
      for (const auto& candidate : candidates) {
        if (qualifies(candidate)) return candidate;
      }
    }
  }
  return std::nullopt;
}

Result<AgentCommand> agent_command(const ProviderInstance& instance, const process::Environment& env,
                                   const SecretsLoader& secrets) {
  auto program = resolve_agent_program(instance, env);
  if (!program) {
    return Failure("could not find the `" + std::string(program_name(instance.kind)) +
                   "` CLI on PATH (set its path in Settings → Providers)");
  }
  AgentCommand out;
  out.program = *program;
  out.command.program = *program;
  out.command.env = env;
  for (auto key : kInheritedAgentVariables) out.command.env.unset(key);

  const std::string_view home_text = text::trim(instance.home);
  if (!home_text.empty()) {
    const std::string home = expand_home(home_text, env.get("HOME"));
    switch (instance.kind) {
      case Provider::Claude: out.command.env.set("CLAUDE_CONFIG_DIR", home); break;
      case Provider::Pi: out.command.env.set("PI_CODING_AGENT_DIR", home); break;
      case Provider::Jcode: {
        const std::filesystem::path runtime = std::filesystem::path(home) / "runtime";
        std::error_code ec;
        std::filesystem::create_directories(runtime, ec);
        if (!ec && std::filesystem::is_directory(runtime, ec)) {
          std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                       std::filesystem::perm_options::replace, ec);
          out.command.env.set("JCODE_RUNTIME_DIR", runtime.string());
        }
        out.command.env.set("JCODE_HOME", home);
        break;
      }
    }
  }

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

  if (instance.kind == Provider::Pi) {
    const auto slash = out.program.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : out.program.substr(0, slash);
    if (slash == 0) parent = "/";
    if (!parent.empty() && parent.find(':') == std::string::npos)
      out.command.env.set("PATH", path_with_first(parent, env.get("PATH")));
  }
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
  switch (instance.kind) {
    case Provider::Claude: return "Claude";
    case Provider::Pi: return "Pi";
    case Provider::Jcode: return "jcode";
  }
  return "Claude";
}

void prepend_device_bin_to_path(process::Command& command, const std::string& device_bin_dir) {
  if (device_bin_dir.find(':') != std::string::npos) return;
  command.env.set("PATH", path_with_first(device_bin_dir, command.env.get("PATH")));
}

}  // namespace qc::agents
