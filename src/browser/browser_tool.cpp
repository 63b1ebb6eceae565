#include "browser/browser_tool.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>

#include "process/program_path.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::browser {
namespace {

std::optional<std::string> getenv_text(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

std::string join(std::string dir, std::string_view name) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir += name;
  return dir;
}

bool absolute(std::string_view dir) { return dir.starts_with('/'); }

// Decimal digits after an optional sign; `negative_ok` for the sign "-".
template <class T>
std::optional<T> parse_decimal(std::string_view text, bool negative_ok) {
  text = text::trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || (negative_ok && text[0] == '-'))) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t(std::numeric_limits<T>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<T>::max() || value < std::numeric_limits<T>::min()) return std::nullopt;
  return static_cast<T>(value);
}

}  // namespace

std::string session_name(std::string_view thread_id) { return "quorline-" + std::string(thread_id); }

ProgramSearch ProgramSearch::from_environment() {
  ProgramSearch s;
  s.path = getenv_text("PATH");
  s.home = getenv_text("HOME");
  return s;
}

std::vector<std::string> program_candidates(std::string_view name, const ProgramSearch& search) {
  std::vector<std::string> out;
  if (name.empty() || name.find('/') != std::string_view::npos) return out;
  if (search.path) {
    std::string_view rest = *search.path;
    while (true) {
      const auto colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (absolute(dir)) out.push_back(join(std::string(dir), name));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  const bool home = search.home && absolute(*search.home);
  if (home)
    for (const char* dir : {".npm-global/bin", ".local/bin", ".bun/bin", ".volta/bin", ".local/share/pnpm"})
      out.push_back(join(join(*search.home, dir), name));
  for (const std::string& dir : search.system_dirs)
    if (absolute(dir)) out.push_back(join(dir, name));
  if (home) {
    const std::string nvm = join(*search.home, search.nvm_dir);
    if (DIR* d = ::opendir(nvm.c_str())) {
      // In listing order: no preference for a newer node.
      while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        out.push_back(join(join(join(nvm, entry), "bin"), name));
      }
      ::closedir(d);
    }
  }
  return out;
}

std::optional<std::string> find_agent_browser(std::string_view name, const ProgramSearch& search) {
  for (std::string& candidate : program_candidates(name, search))
    if (process::is_executable_file(candidate)) return std::move(candidate);
  return std::nullopt;
}

std::optional<std::string> find_agent_browser(std::string_view name) {
  return find_agent_browser(name, ProgramSearch::from_environment());
}

std::string browser_socket_dir(const EnvLookup& env) {
  const auto set = [&env](const char* name) -> std::optional<std::string> {
    auto v = env(name);
    if (v && v->empty()) v.reset();
    return v;
  };
  std::string base;
  if (auto dir = set("AGENT_BROWSER_SOCKET_DIR")) {
    base = *dir;
  } else if (auto runtime = set("XDG_RUNTIME_DIR")) {
    base = join(*runtime, "agent-browser");
  } else {
    std::string parent;
    if (auto home = set("HOME"))
      parent = *home;
    else
      parent = env("TMPDIR").value_or("/tmp");
    base = join(parent, ".agent-browser");
  }
  if (auto ns = set("AGENT_BROWSER_NAMESPACE"); ns && text::is_valid_utf8(*ns))
    return join(join(join(base, "namespaces"), *ns), "run");
  return base;
}

std::string browser_socket_dir() { return browser_socket_dir(getenv_text); }

std::optional<std::int32_t> parse_pid_text(std::string_view text) {
  auto pid = parse_decimal<std::int32_t>(text, true);
  if (!pid || *pid < 1) return std::nullopt;
  return pid;
}

std::optional<std::uint16_t> parse_port_text(std::string_view text) { return parse_decimal<std::uint16_t>(text, false); }

std::optional<std::string> read_session_file(const std::string& dir, const std::string& file_name) {
  const uid_t me = ::geteuid();
  struct stat folder {};
  if (::stat(dir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != me ||
      (folder.st_mode & S_IWOTH) != 0)
    return std::nullopt;
  const std::string path = join(dir, file_name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  struct stat st {};
  // A pid or a port is a few bytes; anything long is not one.
  constexpr off_t kMaxBytes = 256;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me && st.st_size <= kMaxBytes) {
    std::string text(static_cast<std::size_t>(kMaxBytes) + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got <= static_cast<std::size_t>(kMaxBytes)) {
      text.resize(got);
      out = std::move(text);
    }
  }
  ::close(fd);
  return out;
}

bool process_alive(std::int32_t pid) { return pid >= 1 && ::kill(pid, 0) == 0; }

bool browser_daemon_alive(const std::string& dir, const std::string& session) {
  const auto text = read_session_file(dir, session + ".pid");
  if (!text) return false;
  const auto pid = parse_pid_text(*text);
  return pid && process_alive(*pid);
}

bool browser_daemon_alive(const std::string& session) { return browser_daemon_alive(browser_socket_dir(), session); }

std::optional<std::uint16_t> browser_stream_port(const std::string& dir, const std::string& session) {
  const auto text = read_session_file(dir, session + ".stream");
  if (!text) return std::nullopt;
  return parse_port_text(*text);
}

}  // namespace qc::browser
