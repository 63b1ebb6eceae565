#include "workspace/workspace_utils.h"

#include <QString>

#include "text/siphash.h"

namespace qc {

std::uint64_t stable_str_hash(std::string_view text) {
  std::string bytes(text);
  bytes.push_back(char(0xff));
  return text::siphash13(bytes.data(), bytes.size());
}

std::string lowercase_text(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

bool thread_matches_search(std::string_view query, std::string_view title, std::string_view project_name) {
  if (query.empty()) return true;
  if (lowercase_text(title).find(query) != std::string::npos) return true;
  return lowercase_text(project_name).find(query) != std::string::npos;
}

std::optional<PrPassTarget> pr_pass_target(const std::optional<Worktree>& worktree, bool settled) {
  if (!worktree || settled) return std::nullopt;
  return PrPassTarget{worktree->repo.string(), worktree->branch};
}

}  // namespace qc
