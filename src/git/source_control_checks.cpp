#include "git/source_control_checks.h"

#include "git/add_project.h"
#include "git/runner.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

process::Environment check_environment() {
  auto env = git_environment();
  // gh must neither ask anything nor look for its own updates while it is only being checked.
  env.set("GH_PROMPT_DISABLED", "1");
  env.set("GH_NO_UPDATE_NOTIFIER", "1");
  return env;
}

}  // namespace

std::optional<std::string> run_program_output(const std::string& program, const std::vector<std::string>& args,
                                              std::chrono::milliseconds limit) {
  auto result = run_program(program, args, check_environment(), limit);
  if (!result || result->timed_out || !result->status.success()) return std::nullopt;
  return std::string(text::trim(text::sanitize_utf8(std::move(result->out))));
}

std::string git_version_from_output(std::string_view output) {
  constexpr std::string_view prefix = "git version ";
  // Trimmed at the end only after the prefixes went, so output of nothing but the prefix is empty.
  std::string_view rest = text::trim(output);
  rest = output.substr(static_cast<std::size_t>(rest.data() - output.data()));
  while (rest.starts_with(prefix)) rest.remove_prefix(prefix.size());
  return std::string(text::trim(rest));
}

std::optional<std::string> gh_version_from_output(std::string_view output) {
  std::string_view line = output.substr(0, output.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  if (words.size() < 3) return std::nullopt;
  return std::string(words[2]);
}

ToolCheck check_git(std::chrono::milliseconds limit) {
  auto git = find_on_path("git");
  if (!git) return {std::string(kGitMissing), std::nullopt, false};
  auto output = run_program_output(git->string(), {"--version"}, limit);
  if (!output) return {std::string(kGitAvailable), std::nullopt, true};
  return {std::string(kGitAvailable), git_version_from_output(*output), true};
}

ToolCheck check_gh(std::chrono::milliseconds limit) {
  auto gh = find_on_path("gh");
  if (!gh) return {std::string(kGhMissing), std::nullopt, false};
  ToolCheck check;
  if (auto output = run_program_output(gh->string(), {"--version"}, limit)) {
    check.version = gh_version_from_output(*output);
  }
  auto login = run_program_output(gh->string(), {"api", "user", "--jq", ".login"}, limit);
  if (login && !login->empty()) {
    check.status = "Authenticated as " + *login;
    check.ok = true;
  } else {
    check.status = std::string(kGhNotAuthenticated);
  }
  return check;
}

std::pair<ToolCheck, ToolCheck> run_source_control_checks(std::chrono::milliseconds limit) {
  ToolCheck git = check_git(limit);
  return {std::move(git), check_gh(limit)};
}

}  // namespace qc::git
