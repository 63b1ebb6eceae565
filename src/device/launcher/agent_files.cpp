#include "device/launcher/agent_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "device/launcher/agent_names.h"
#include "json/json.h"

namespace qc::device {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned long long> next_write{0};

Failure system_failure(std::string_view what, const fs::path& path, int error) {
  Failure f(std::string(what) + " " + path.string(), std::strerror(error));
  f.os_error = error;
  return f;
}

std::string json_string(const fs::path& path) { return json::write_compact(json::Value(path.string())); }

std::string single_quoted(const fs::path& path) {
  std::string out = "'";
  for (char c : path.string()) {
    if (c == '\'')
      out += "'\"'\"'";
    else
      out += c;
  }
  return out + "'";
}

bool holds(const fs::path& path, std::string_view bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str() == bytes;
}

Result<void> make_folder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return system_failure("creating", dir, ec.value());
  return {};
}

}  // namespace

std::string launcher_script(const fs::path& node, const fs::path& entry) {
  std::string s;
  s += "// Runs the agent device tools for an agent, only with the flags device_open handed out.\n";
  s += "import { spawn } from 'node:child_process';\n\n";
  s += "const node = " + json_string(node) + ";\n";
  s += "const entry = " + json_string(entry) + ";\n";
  s += "const args = process.argv.slice(2);\n";
  s += "const informational = args.length === 1 && ['help', '--help', '-h', '--version', 'version'].includes(args[0]);\n";
  s += "const hasValue = (flag) => {\n";
  s += "  const i = args.indexOf(flag);\n";
  s += "  return i >= 0 && i + 1 < args.length && args[i + 1] !== '' && !args[i + 1].startsWith('--');\n";
  s += "};\n";
  s += "if (!informational && !(hasValue('--config') && hasValue('--session'))) {\n";
  std::string refusal(kLauncherRefusal);
  refusal += '\n';
  s += "  process.stderr.write(";
  s += json::write_compact(json::Value(refusal));
  s += ");\n";
  s += "  process.exit(1);\n";
  s += "}\n";
  s += "const env = { ...process.env };\n";
  s += "delete env.AGENT_DEVICE_DAEMON_BASE_URL;\n";
  s += "delete env.AGENT_DEVICE_DAEMON_AUTH_TOKEN;\n";
  s += "delete env.AGENT_DEVICE_CONFIG;\n";
  s += "const child = spawn(node, [entry, ...args], { stdio: 'inherit', env });\n";
  s += "child.on('error', (error) => {\n";
  s += "  process.stderr.write(`${error.message}\\n`);\n";
  s += "  process.exitCode = 1;\n";
  s += "});\n";
  s += "child.on('exit', (code) => {\n";
  s += "  process.exitCode = code ?? 1;\n";
  s += "});\n";
  return s;
}

std::string wrapper_script(const fs::path& node, const fs::path& launcher) {
  return "#!/bin/sh\nexec " + single_quoted(node) + " " + single_quoted(launcher) + " \"$@\"\n";
}

fs::path temporary_name(const fs::path& target, unsigned long long n) {
  fs::path out = target;
  out.replace_extension("tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  return out;
}

Result<void> write_if_changed(const fs::path& path, std::string_view bytes, mode_t mode, bool exact_mode) {
  if (holds(path, bytes)) return {};
  const fs::path temp = temporary_name(path, next_write.fetch_add(1));
  // New, never through whatever a name left behind leads to.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return system_failure("creating", temp, errno);
  auto fail = [&](std::string_view what, int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return system_failure(what, temp, error);
  };
  if (exact_mode && ::fchmod(fd, mode) != 0) return fail("setting the mode of", errno);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("writing", errno);
    }
    done += std::size_t(n);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return system_failure("writing", temp, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return system_failure("renaming", temp, error);
  }
  return {};
}

Result<fs::path> write_agent_launcher(const fs::path& bin_dir, const fs::path& entry, const fs::path& node) {
  if (auto made = make_folder(bin_dir); !made) return made.error();
  const fs::path launcher = bin_dir / kLauncherFileName;
  if (auto w = write_if_changed(launcher, launcher_script(node, entry), 0666); !w) return w.error();
  const fs::path wrapper = bin_dir / kWrapperFileName;
  if (auto w = write_if_changed(wrapper, wrapper_script(node, launcher), 0755, true); !w) return w.error();
  if (::chmod(wrapper.c_str(), 0755) != 0) return system_failure("setting the mode of", wrapper, errno);
  return wrapper;
}

Result<fs::path> write_host_config(const fs::path& hosts_dir, std::string_view host_id, std::string_view base_url,
                                   std::string_view token) {
  const fs::path path = hosts_dir / host_config_name(host_id);
  if (!path.has_parent_path()) return Failure("no folder");
  if (auto made = make_folder(path.parent_path()); !made) return made.error();
  json::Value content = json::Value::object();
  content["daemonBaseUrl"] = std::string(base_url);
  content["daemonAuthToken"] = std::string(token);
  if (auto w = write_if_changed(path, json::write_compact(content), 0600, true); !w) return w.error();
  return path;
}

}  // namespace qc::device
