#include "ui/chat/transcript/plan_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "git/branch_names.h"
#include "json/json.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::transcript {

namespace {

namespace fs = std::filesystem;

std::vector<std::string_view> raw_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (true) {
    const auto end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string strip_hashes(std::string_view line) {
  std::string_view t = text::trim(line);
  while (t.starts_with('#')) t.remove_prefix(1);
  return std::string(text::trim(t));
}

// XDG_DOWNLOAD_DIR of ~/.config/user-dirs.dirs (or $XDG_CONFIG_HOME), "$HOME/…" expanded.
std::optional<fs::path> xdg_download_dir(const process::Environment& env) {
  const auto home = env.get("HOME");
  fs::path config = env.get("XDG_CONFIG_HOME").value_or("");
  if (config.empty() || !config.is_absolute()) {
    if (!home) return std::nullopt;
    config = fs::path(*home) / ".config";
  }
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    std::string_view l = text::trim(line);
    if (!l.starts_with("XDG_DOWNLOAD_DIR=")) continue;
    l.remove_prefix(17);
    if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
    std::string value(l);
    if (value.starts_with("$HOME")) {
      if (!home) return std::nullopt;
      value = *home + value.substr(5);
    }
    fs::path p(value);
    // The file names the home folder itself when the desktop has no download folder.
    if (!p.is_absolute() || (home && fs::path(*home) == p)) return std::nullopt;
    std::error_code ec;
    if (fs::is_directory(p, ec)) return p;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

PlanText plan_from_tool_input(const json::Value& input) {
  PlanText plan;
  if (input.is_object()) {
    auto it = input.find("plan");
    if (it != input.end() && it->is_string()) plan.text = it->get<std::string>();
  }
  const auto lines = raw_lines(plan.text);
  for (auto line : lines) {
    if (text::trim(line).starts_with('#')) {
      plan.title = strip_hashes(line);
      return plan;
    }
  }
  for (auto line : lines) {
    if (!text::is_blank(line)) {
      plan.title = strip_hashes(line);
      return plan;
    }
  }
  plan.title = "Proposed plan";
  return plan;
}

bool plan_is_long(std::string_view plan) { return text::char_count(plan) > 900 || raw_lines(plan).size() >= 21; }

std::string plan_preview(std::string_view plan) {
  const auto lines = raw_lines(plan);
  std::string out;
  for (std::size_t i = 0; i < lines.size() && i < 10; ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string plan_file_name(std::string_view title) {
  std::string name = git::slugify_branch_name(title);
  for (char& c : name)
    if (c == '/') c = '-';
  return name + ".md";
}

fs::path plan_download_folder(const process::Environment& env) {
  if (auto xdg = xdg_download_dir(env)) return *xdg;
  std::error_code ec;
  if (auto home = env.get("HOME")) {
    const fs::path downloads = fs::path(*home) / "Downloads";
    if (fs::is_directory(downloads, ec)) return downloads;
  }
  if (auto tmp = env.get("TMPDIR"); tmp && !tmp->empty()) return *tmp;
  return fs::temp_directory_path(ec);
}

fs::path free_plan_path(const fs::path& folder, std::string_view name) {
  const fs::path first = folder / std::string(name);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(first, ec))) return first;
  const std::string stem = fs::path(std::string(name)).stem().string();
  const std::string ext = fs::path(std::string(name)).extension().string();
  for (int n = 2;; ++n) {
    fs::path candidate = folder / (stem + "-" + std::to_string(n) + ext);
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

Result<fs::path> save_plan_to_file(const fs::path& folder, std::string_view name, std::string_view plan) {
  // O_EXCL: a file that appears between the check and the write is never replaced.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = free_plan_path(folder, name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Failure(std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < plan.size()) {
      const ssize_t n = ::write(fd, plan.data() + done, plan.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Failure(std::strerror(e));
      }
      done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return Failure(std::strerror(errno));
    return path;
  }
  return Failure(std::strerror(EEXIST));
}

std::string plan_saved_message(const Result<fs::path>& result) {
  if (result) return "Plan saved to " + result->string();
  return "Could not save plan: " + result.error().text();
}

}  // namespace qc::transcript
