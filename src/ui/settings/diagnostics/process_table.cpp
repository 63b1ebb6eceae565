#include "ui/settings/diagnostics/process_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QtCore/QString>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace qc::diagnostics {
namespace {

// cmdline beyond this is cut: the row shows one elided line of it.
constexpr std::size_t kCommandBytes = 16 * 1024;

std::optional<std::uint64_t> parse_u64(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// Reads a file under an open folder whole (up to `limit` bytes); none when it cannot be opened.
std::optional<std::string> read_at(int dir, const char* name, std::size_t limit) {
  const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (out.size() < limit) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, std::size_t(n));
  }
  ::close(fd);
  return out;
}

}  // namespace

std::optional<std::uint32_t> parse_pid(std::string_view name) {
  const auto value = parse_u64(name);
  if (!value || *value > UINT32_MAX) return std::nullopt;
  return std::uint32_t(*value);
}

std::optional<StatFields> parse_stat(std::string_view stat) {
  const auto open = stat.find('(');
  const auto close = stat.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  StatFields out;
  const std::string_view name = stat.substr(open + 1, close - open - 1);
  out.name = ascii(name) ? std::string(name) : QString::fromUtf8(name.data(), qsizetype(name.size())).toStdString();
  std::string_view rest = close + 2 <= stat.size() ? stat.substr(close + 2) : std::string_view();
  // Fields after the name: 0 the state, 1 the parent, 11 and 12 user and system time, 19 the
  // start time, 21 the resident pages.
  std::uint64_t field[22] = {};
  bool present[22] = {};
  std::size_t index = 0;
  std::size_t at = 0;
  while (index < 22) {
    while (at < rest.size() && std::isspace(static_cast<unsigned char>(rest[at]))) ++at;
    if (at >= rest.size()) break;
    std::size_t end = at;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    present[index] = true;
    field[index] = parse_u64(rest.substr(at, end - at)).value_or(0);
    ++index;
    at = end;
  }
  out.parent_pid = std::uint32_t(field[1] & 0xffffffffu);
  out.cpu_ticks = present[11] ? saturating_add(field[11], field[12]) : 0;
  out.start_time = field[19];
  out.resident_pages = present[21] ? field[21] : 0;
  return out;
}

std::string command_line(std::string_view cmdline) {
  if (ascii(cmdline)) {
    std::string text(cmdline);
    for (char& c : text)
      if (c == '\0') c = ' ';
    // Unicode's White_Space below 0x80.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t a = 0, b = text.size();
    while (a < b && space(text[a])) ++a;
    while (b > a && space(text[b - 1])) --b;
    return text.substr(a, b - a);
  }
  QString text = QString::fromUtf8(cmdline.data(), qsizetype(cmdline.size()));
  text.replace(QChar(u'\0'), QChar(u' '));
  return text.trimmed().toStdString();
}

std::vector<ProcessRow> read_process_table(const std::filesystem::path& proc_root, std::uint32_t self,
                                           std::uint64_t page_size) {
  DIR* dir = ::opendir(proc_root.c_str());
  if (!dir) return {};
  const int dir_fd = ::dirfd(dir);
  std::unordered_map<std::uint32_t, StatFields> stats;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> children;  // (parent, pid)
  char path[64];
  while (const dirent* entry = ::readdir(dir)) {
    const auto pid = parse_pid(entry->d_name);
    if (!pid) continue;
    std::snprintf(path, sizeof path, "%s/stat", entry->d_name);
    const auto text = read_at(dir_fd, path, 64 * 1024);
    if (!text) continue;
    auto fields = parse_stat(*text);
    if (!fields) continue;
    children.emplace_back(fields->parent_pid, *pid);
    stats.emplace(*pid, std::move(*fields));
  }
  std::sort(children.begin(), children.end());
  std::vector<ProcessRow> rows;
  std::unordered_set<std::uint32_t> visited;
  std::vector<std::uint32_t> stack{self};
  while (!stack.empty()) {
    const std::uint32_t pid = stack.back();
    stack.pop_back();
    if (!visited.insert(pid).second) continue;
    if (const auto found = stats.find(pid); found != stats.end()) {
      ProcessRow row;
      row.pid = pid;
      row.name = found->second.name;
      row.parent_pid = found->second.parent_pid;
      row.cpu_ticks = found->second.cpu_ticks;
      row.start_time = found->second.start_time;
      row.memory = saturating_mul(found->second.resident_pages, page_size);
      std::snprintf(path, sizeof path, "%u/cmdline", pid);
      if (const auto cmdline = read_at(dir_fd, path, kCommandBytes)) row.command = command_line(*cmdline);
      rows.push_back(std::move(row));
    }
    // Children go on the stack highest pid first, so the lowest is walked first.
    auto first = std::lower_bound(children.begin(), children.end(), std::make_pair(pid, std::uint32_t(0)));
    auto last = std::upper_bound(children.begin(), children.end(), std::make_pair(pid, UINT32_MAX));
    for (auto it = last; it != first;) {
      --it;
      if (!visited.count(it->second)) stack.push_back(it->second);
    }
  }
  ::closedir(dir);
  return rows;
}

std::vector<ProcessRow> read_own_process_table() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return read_process_table("/proc", std::uint32_t(::getpid()), page < 2 ? 1 : std::uint64_t(page));
}

void compute_cpu(std::vector<ProcessRow>& rows, const std::vector<ProcessRow>& previous,
                 std::optional<float> elapsed_seconds, long ticks_per_second) {
  for (ProcessRow& row : rows) row.cpu = 0;
  if (!elapsed_seconds || !(*elapsed_seconds > 0.05f)) return;
  const float ticks = ticks_per_second < 2 ? 1.0f : float(ticks_per_second);
  std::unordered_map<std::uint32_t, std::uint64_t> before;
  before.reserve(previous.size());
  for (const ProcessRow& row : previous) before.emplace(row.pid, row.cpu_ticks);
  for (ProcessRow& row : rows) {
    const auto found = before.find(row.pid);
    if (found == before.end()) continue;
    const std::uint64_t delta = row.cpu_ticks >= found->second ? row.cpu_ticks - found->second : 0;
    row.cpu = float(delta) / ticks / *elapsed_seconds * 100.0f;
  }
}

std::optional<StatFields> read_stat(const std::filesystem::path& proc_root, std::uint32_t pid) {
  const int dir = ::open(proc_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return std::nullopt;
  char path[32];
  std::snprintf(path, sizeof path, "%u/stat", pid);
  const auto text = read_at(dir, path, 64 * 1024);
  ::close(dir);
  if (!text) return std::nullopt;
  return parse_stat(*text);
}

bool still_descends(const std::filesystem::path& proc_root, std::uint32_t pid, std::uint64_t start_time,
                    std::uint32_t self) {
  const auto stat = read_stat(proc_root, pid);
  if (!stat || stat->start_time != start_time) return false;
  std::unordered_set<std::uint32_t> seen{pid};
  std::uint32_t at = stat->parent_pid;
  while (at != self) {
    if (at <= 1 || !seen.insert(at).second) return false;
    const auto parent = read_stat(proc_root, at);
    if (!parent) return false;
    at = parent->parent_pid;
  }
  return true;
}

std::string format_bytes(std::uint64_t bytes) {
  char out[32];
  if (bytes < 1048576)
    std::snprintf(out, sizeof out, "%llu KB", static_cast<unsigned long long>(bytes / 1024));
  else if (bytes < 1073741824)
    std::snprintf(out, sizeof out, "%.0f MB", double(bytes) / 1048576.0);  // halves to even
  else
    std::snprintf(out, sizeof out, "%.1f GB", double(bytes) / 1073741824.0);
  return out;
}

std::string format_percent(float percent) {
  char out[32];
  std::snprintf(out, sizeof out, "%.1f%%", double(percent));
  return out;
}

}  // namespace qc::diagnostics
