#include "mcp/pi_extension.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "json/json.h"
#include "mcp/pi_extension_template.h"
#include "store/read_file.h"

namespace qc::mcp {
namespace {

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

// The "pi" folder, made 0700 when missing. One that is a link or belongs to someone else is
// refused: the file in it is code that Pi runs.
bool private_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool replace_file(const std::filesystem::path& target, std::string_view bytes) {
  std::string temp = (target.parent_path() / ".quorline-code.js.XXXXXX").string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

std::string pi_extension_content(const ToolRegistry& tools) {
  std::string text(detail::kPiExtensionTemplate);
  replace_all(text, "__URL_ENV__", "QUORLINE_CODE_MCP_URL");
  replace_all(text, "__TOKEN_ENV__", "QUORLINE_CODE_MCP_TOKEN");
  json::Value names = json::Value::array();
  for (const auto& name : tools.names()) names.push_back(name);
  replace_all(text, "__TOOL_NAMES__", json::write_compact(names));
  return text;
}

std::optional<std::filesystem::path> write_pi_extension(const std::filesystem::path& data_dir,
                                                        const ToolRegistry& tools) {
  const std::filesystem::path dir = data_dir / "pi";
  const std::filesystem::path path = dir / "quorline-code.js";
  const std::string content = pi_extension_content(tools);
  if (!private_folder(dir)) return std::nullopt;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (auto existing = read_whole_file(path); existing && *existing == content) return path;
  }
  if (!replace_file(path, content)) return std::nullopt;
  return path;
}

}  // namespace qc::mcp
