#pragma once
// Carrying out a git quick action: a feature branch when asked, staging and committing exactly
// the reviewed paths, pushing, a pull request through gh, or a fast-forward pull. Blocks on git,
// gh and the text model: run it from a job. Git steps run where `in_lane` puts them (the
// repository's lane); the model runs outside it, so a slow model never holds the repository.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "git/branch_names.h"  // TextModelPrompt
#include "git/git_actions.h"

namespace qc::git {

struct GitActionRequest {
  GitAction kind = GitAction::Commit;
  // The paths the user reviewed, relative to the top of the work tree; none: every change.
  std::optional<std::vector<std::string>> files;
  std::string message;  // blank: the text model writes it
  bool create_branch = false;
};

struct GitActionOutcome {
  std::string message;
  std::optional<std::string> url;  // the pull request just opened
  bool operator==(const GitActionOutcome&) const = default;
};

struct GitActionLimits {
  std::chrono::milliseconds push{std::chrono::minutes(10)};
  std::chrono::milliseconds pull{std::chrono::minutes(10)};
  std::chrono::milliseconds gh{std::chrono::minutes(2)};
};

// Runs `work` in the repository's lane and returns when it is done; tests run it in place.
using RepositoryLane = std::function<void(const std::function<void()>& work)>;

struct GitActionContext {
  std::string folder;        // where git and gh run
  std::string project_path;  // whose settings apply; where the model runs for
  TextModelPrompt model;
  RepositoryLane in_lane;
  GitActionLimits limits;
};

Result<GitActionOutcome> execute_git_action(const GitActionContext& context, const GitActionRequest& request);

// The first pull-request template under the top folder that is a regular file inside it, at most
// kMaxTemplateBytes and valid UTF-8; blank content means no template (later names are not tried).
inline constexpr std::size_t kMaxTemplateBytes = 256 * 1024;
std::optional<std::string> read_pull_request_template(const std::string& top);

// "feature/{slug}" of the message's first line ("update" when empty), with "-2", "-3"… while taken.
std::string feature_branch_name(const std::string& folder, const std::string& message);

// A folder only this user can read, removed with the object (the private index of a commit).
class PrivateFolder {
 public:
  static Result<PrivateFolder> make();
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  ~PrivateFolder();
  const std::string& path() const { return path_; }

 private:
  explicit PrivateFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace qc::git
