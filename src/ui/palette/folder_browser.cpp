#include "ui/palette/folder_browser.h"

#include <QtCore/QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "git/add_project.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::palette {

namespace {

std::string lower(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toLower().toStdString();
}

bool hidden_allowed(const std::string& lowered_fragment) {
  return !lowered_fragment.empty() && lowered_fragment.front() == '.';
}

}  // namespace

Result<ListedFolders> list_folders(std::string_view typed, const std::filesystem::path& base) {
  const auto folder = git::expand_user_path(typed, base);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return Failure("No such folder.");
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    if (ec == std::errc::permission_denied) return Failure("Can't read this folder: permission denied.");
    return Failure("Can't read this folder: " + ec.message());
  }
  ListedFolders out;
  std::size_t seen = 0;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (++seen > kMaxFolderEntries || out.folders.size() >= kMaxListedFolders) {
      out.truncated = true;
      break;
    }
    std::error_code type_error;
    // A link counts by what it points at.
    const bool dir = it->is_directory(type_error);
    if (type_error || !dir) continue;
    std::error_code git_error;
    const bool git = std::filesystem::exists(std::filesystem::symlink_status(it->path() / ".git", git_error));
    out.folders.push_back({text::utf8_lossy(it->path().filename().string()), git});
  }
  std::stable_sort(out.folders.begin(), out.folders.end(),
                   [](const Folder& a, const Folder& b) { return lower(a.name) < lower(b.name); });
  return out;
}

std::string home_relative_display(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string p = path.string(), h = home.string();
  if (!h.empty() && p == h) return "~";
  if (!h.empty() && h != "/" && p.size() > h.size() && p.starts_with(h) && p[h.size()] == '/')
    return "~/" + p.substr(h.size() + 1);
  return p;
}

std::filesystem::path resolve_folder_input(const std::optional<std::string>& text) {
  const char* env_home = std::getenv("HOME");
  const std::filesystem::path home = env_home ? env_home : "/";
  if (text && !text::is_blank(*text)) {
    const auto path = git::expand_user_path(text::trim(*text), home);
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_directory(path, ec)) return path;
  }
  return home;
}

std::vector<std::string> completion_candidates(const std::vector<std::string>& names, const std::string& fragment) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    if (name.starts_with('.') && !hidden_allowed(fragment)) continue;
    if (lower(name).starts_with(fragment)) out.push_back(name);
  }
  return out;
}

std::optional<std::string> FolderBrowser::set_input(std::string_view query) {
  std::string part;
  std::string_view fragment = query;
  if (query == "~") {
    part = "~/";
    fragment = {};
  } else if (auto slash = query.rfind('/'); slash != std::string_view::npos) {
    part = std::string(query.substr(0, slash + 1));
    fragment = query.substr(slash + 1);
  }
  fragment_ = std::string(fragment);
  if (!folder_part_ || *folder_part_ != part) {
    folder_part_ = part;
    listing_ = Loading{};
    refilter();
    return part;
  }
  refilter();
  return std::nullopt;
}

void FolderBrowser::receive_listing(const std::string& folder_part, Result<ListedFolders> result) {
  if (!folder_part_ || *folder_part_ != folder_part) return;  // typed on since
  if (result)
    listing_ = std::move(*result);
  else
    listing_ = Failed{result.error().text()};
  refilter();
}

void FolderBrowser::refilter() {
  matches_.clear();
  const auto* listed = std::get_if<ListedFolders>(&listing_);
  if (!listed) return;
  const std::string needle = lower(fragment_);
  std::vector<std::size_t> inner;
  for (std::size_t i = 0; i < listed->folders.size(); ++i) {
    const std::string& name = listed->folders[i].name;
    if (name.starts_with('.') && !hidden_allowed(needle)) continue;
    const std::string lowered = lower(name);
    if (lowered.starts_with(needle))
      matches_.push_back(i);
    else if (lowered.find(needle) != std::string::npos)
      inner.push_back(i);
  }
  matches_.insert(matches_.end(), inner.begin(), inner.end());
}

std::optional<std::string> FolderBrowser::status_text() const {
  if (std::holds_alternative<Loading>(listing_)) return std::string("Loading\u2026");
  if (const auto* failed = std::get_if<Failed>(&listing_)) return failed->message;
  const auto& listed = std::get<ListedFolders>(listing_);
  if (listed.truncated)
    return "Showing the first " + std::to_string(kMaxListedFolders) + " folders. Type to narrow them down.";
  if (listed.folders.empty()) return std::string("No folders here.");
  if (matches_.empty()) return std::string("No folders match.");
  return std::nullopt;
}

std::optional<std::string> FolderBrowser::complete() const {
  const auto* listed = std::get_if<ListedFolders>(&listing_);
  if (!listed || !folder_part_) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& f : listed->folders) names.push_back(f.name);
  const auto candidates = completion_candidates(names, lower(fragment_));
  if (candidates.empty()) return std::nullopt;
  if (candidates.size() == 1) return *folder_part_ + candidates.front() + "/";
  // The longest prefix all share, compared by lower-case characters, as the first spells it.
  const QString first = QString::fromStdString(candidates.front());
  qsizetype shared = first.size();
  for (std::size_t c = 1; c < candidates.size(); ++c) {
    const QString other = QString::fromStdString(candidates[c]);
    qsizetype n = 0;
    while (n < shared && n < other.size() && first[n].toLower() == other[n].toLower()) ++n;
    shared = n;
  }
  if (shared <= QString::fromStdString(fragment_).size()) return std::nullopt;
  return *folder_part_ + first.left(shared).toStdString();
}

std::vector<PaletteItem> FolderBrowser::folder_rows() const {
  std::vector<PaletteItem> rows;
  const auto* listed = std::get_if<ListedFolders>(&listing_);
  if (!listed || !folder_part_) return rows;
  for (std::size_t i : matches_) {
    const Folder& f = listed->folders[i];
    PaletteItem row("Directories", f.name, PaletteIcon{"folder", {}, {}, 0});
    if (f.git) row.caption = "git";
    row.action = PaletteAction::complete(*folder_part_ + f.name + "/");
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace qc::palette
