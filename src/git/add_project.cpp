#include "git/add_project.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QByteArray>

#include <cctype>
#include <cstdlib>

#include "git/runner.h"
#include "process/program_path.h"
#include "process/run_capture.h"
#include "text/text_cut.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

bool path_exists(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

bool is_dir(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string display(const std::filesystem::path& p) { return text::utf8_lossy(p.string()); }

std::string trim_slashes(std::string_view s) {
  s = text::trim(s);
  while (!s.empty() && s.front() == '/') s.remove_prefix(1);
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

std::string percent(std::string_view part) {
  return QByteArray(part.data(), static_cast<qsizetype>(part.size())).toPercentEncoding().toStdString();
}

constexpr std::chrono::seconds kToolCheckLimit{10};

Result<std::filesystem::path> clone_with_git(const std::string& url, const std::filesystem::path& destination) {
  auto git = find_on_path("git");
  if (!git) return Failure("Git isn't installed.");
  if (auto error = run_quietly(*git, {"clone", "--quiet", "--", url, destination.string()}, kCloneLimit)) {
    return Failure(*error);
  }
  return destination;
}

struct ForgeTool {
  const char* program;
  std::vector<std::string> verb;
  const char* missing;
};

}  // namespace

std::optional<std::filesystem::path> find_on_path(std::string_view name) {
  if (auto found = process::find_program(name)) return std::filesystem::path(*found);
  return std::nullopt;
}

std::filesystem::path expand_user_path(std::string_view typed, const std::filesystem::path& base) {
  typed = text::trim(typed);
  std::filesystem::path p;
  if (typed == "~") {
    p = base;
  } else if (typed.starts_with("~/")) {
    p = base / std::string(typed.substr(2));
  } else if (!typed.empty() && typed.front() == '/') {
    p = std::string(typed);
  } else {
    p = base / std::string(typed);
  }
  p = p.lexically_normal();
  if (p.has_filename() || p == p.root_path()) return p;
  return p.parent_path();  // no trailing separator
}

std::optional<std::string> repo_name_from_url(std::string_view url) {
  url = text::trim(url);
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  auto cut = url.find_last_of("/:");
  std::string_view name = cut == std::string_view::npos ? url : url.substr(cut + 1);
  if (name.size() >= 4 && name.ends_with(".git")) name.remove_suffix(4);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

std::optional<std::filesystem::path> clone_destination(const ProjectSource& source,
                                                       const std::filesystem::path& parent) {
  if (auto n = std::get_if<ProjectSource::New>(&source.kind)) {
    return parent / std::string(text::trim(n->name));
  }
  std::optional<std::string> name;
  if (auto u = std::get_if<ProjectSource::Url>(&source.kind)) name = repo_name_from_url(u->url);
  if (auto f = std::get_if<ProjectSource::Forge>(&source.kind)) name = repo_name_from_url(f->repo);
  if (!name) return std::nullopt;
  return parent / *name;
}

Result<std::filesystem::path> clone_destination_checked(const ProjectSource& source,
                                                        const std::filesystem::path& parent) {
  auto destination = clone_destination(source, parent);
  if (!destination) return Failure("That doesn't look like a repository.");
  if (path_exists(*destination)) return Failure(display(*destination) + " already exists.");
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) return Failure("Couldn't create " + display(parent) + ": " + ec.message());
  return *destination;
}

std::optional<std::string> validate_project_name(std::string_view name) {
  name = text::trim(name);
  if (name.empty()) return "Type a name for the project.";
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == "." ||
      name == "..") {
    return "A project name can't contain slashes.";
  }
  return std::nullopt;
}

bool is_allowed_clone_url(std::string_view url) {
  url = text::trim(url);
  if (url.empty() || url.front() == '-') return false;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  if (auto scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
    std::string scheme(url.substr(0, scheme_end));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https" && scheme != "ssh" && scheme != "git" && scheme != "file") return false;
    auto host = url.substr(scheme_end + 3);
    return !host.empty() && host.front() != '-';
  }
  // "<transport>::<address>" hands the address to a helper program.
  if (url.find("::") != std::string_view::npos) return false;
  // git reads "[user@]host:path" as ssh when a colon comes before any slash.
  auto colon = url.find(':');
  auto slash = url.find('/');
  if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
    auto host = url.substr(0, colon);
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return !host.empty() && host.front() != '-';
  }
  return true;  // a local path
}

bool is_gitea_client(const std::filesystem::path& program) {
  auto env = git_environment();
  auto help = run_program(program.string(), {"--help"}, env, kToolCheckLimit);
  if (!help || help->timed_out) return false;
  const std::string all = QByteArray::fromStdString(help->out + help->err).toLower().toStdString();
  return all.find("gitea") != std::string::npos;
}

std::optional<std::string> run_quietly(const std::filesystem::path& program, const std::vector<std::string>& args,
                                       std::optional<std::chrono::milliseconds> time_limit) {
  auto result = run_program(program.string(), args, git_environment(), time_limit);
  if (!result) return result.error().text();
  if (result->timed_out) {
    return process::stopped_after_text(program.filename().string(), *time_limit);
  }
  if (result->status.success()) return std::nullopt;
  std::string last;
  for (auto line : text::split_lines(result->err)) {
    auto t = text::trim(line);
    if (!t.empty()) last = std::string(t);
  }
  return last.empty() ? std::string("it failed") : last;
}

Result<std::filesystem::path> clone_or_init_project(const ProjectSource& source, const std::filesystem::path& parent,
                                                    const std::filesystem::path& base) {
  if (auto folder = std::get_if<ProjectSource::Folder>(&source.kind)) {
    auto path = expand_user_path(folder->path.string(), base);
    if (!is_dir(path)) return Failure(display(path) + " isn't a folder.");
    return path;
  }
  if (auto created = std::get_if<ProjectSource::New>(&source.kind)) {
    if (auto error = validate_project_name(created->name)) return Failure(*error);
    auto checked = clone_destination_checked(source, parent);
    if (!checked) return checked.error();
    const auto destination = *checked;
    std::error_code ec;
    std::filesystem::create_directory(destination, ec);
    if (ec) return Failure("Couldn't create " + display(destination) + ": " + ec.message());
    auto git = find_on_path("git");
    if (!git) return destination;
    if (auto error = run_quietly(*git, {"init", "--quiet", "--", destination.string()})) return Failure(*error);
    return destination;
  }
  if (auto url = std::get_if<ProjectSource::Url>(&source.kind)) {
    auto destination = clone_destination_checked(source, parent);
    if (!destination) return destination.error();
    const std::string trimmed(text::trim(url->url));
    if (!is_allowed_clone_url(trimmed)) {
      return Failure("That doesn't look like a repository address git can clone (https, ssh, git or a local path).");
    }
    return clone_with_git(trimmed, *destination);
  }
  const auto& forge = std::get<ProjectSource::Forge>(source.kind);
  auto destination = clone_destination_checked(source, parent);
  if (!destination) return destination.error();
  const std::string repo = trim_slashes(forge.repo);
  if (repo.empty() || repo.front() == '-') return Failure("That doesn't look like a repository.");
  switch (forge.forge) {
    case ForgeKind::GitHub:
    case ForgeKind::GitLab:
    case ForgeKind::Forgejo: {
      const ForgeTool tool =
          forge.forge == ForgeKind::GitHub
              ? ForgeTool{"gh", {"repo", "clone"}, "Install the GitHub CLI (gh) and run gh auth login."}
          : forge.forge == ForgeKind::GitLab
              ? ForgeTool{"glab", {"repo", "clone"}, "Install the GitLab CLI (glab) and run glab auth login."}
              : ForgeTool{"tea", {"clone"}, "Install the Gitea CLI (tea) and run tea login add."};
      auto program = find_on_path(tool.program);
      if (!program) return Failure(tool.missing);
      if (forge.forge == ForgeKind::Forgejo && !is_gitea_client(*program)) {
        return Failure(std::string("The tea program on PATH isn't the Gitea CLI. ") + tool.missing);
      }
      auto args = tool.verb;
      args.push_back("--");
      args.push_back(repo);
      args.push_back(destination->string());
      if (auto error = run_quietly(*program, args, kCloneLimit)) return Failure(*error);
      return *destination;
    }
    case ForgeKind::AzureDevOps: {
      std::vector<std::string> parts;
      std::size_t start = 0;
      while (true) {
        auto slash = repo.find('/', start);
        parts.push_back(repo.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
      if (parts.size() != 3) return Failure("Type organization/project/repo.");
      return clone_with_git(
          "https://dev.azure.com/" + percent(parts[0]) + "/" + percent(parts[1]) + "/_git/" + percent(parts[2]),
          *destination);
    }
    case ForgeKind::Bitbucket: return clone_with_git("https://bitbucket.org/" + repo + ".git", *destination);
  }
  return Failure("That doesn't look like a repository.");
}

std::filesystem::path add_project_parent(std::string_view setting, const std::optional<std::string>& home) {
  const std::filesystem::path fallback = home && !home->empty() ? std::filesystem::path(*home) : "/";
  if (!text::trim(setting).empty()) {
    auto folder = expand_user_path(setting, fallback);
    if (is_dir(folder)) return folder;
  }
  return fallback;
}

std::string project_source_label(const ProjectSource& source) {
  if (std::holds_alternative<ProjectSource::Folder>(source.kind)) return "the repository";
  auto destination = clone_destination(source, {});
  if (!destination || destination->empty()) return "the repository";
  return display(*destination);
}

}  // namespace qc::git
