#include "workspace/workspace_utils.h"

#include <QChar>
#include <QString>

#include <vector>

#include "text/siphash.h"

namespace qc {

std::uint64_t stable_str_hash(std::string_view text) {
  std::string bytes(text);
  bytes.push_back(char(0xff));
  return text::siphash13(bytes.data(), bytes.size());
}

std::string initials(std::string_view name) {
  const QList<uint> chars = QString::fromUtf8(name.data(), qsizetype(name.size())).toUcs4();
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : chars) {
    if (QChar::isLetterOrNumber(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
    if (words.size() == 2) break;
  }
  if (!word.empty() && words.size() < 2) words.push_back(std::move(word));
  if (words.empty()) return "?";
  std::u32string picked;
  if (words.size() >= 2 && QChar::isLetter(words[1][0])) {
    picked = {words[0][0], words[1][0]};
  } else {
    picked = words[0].substr(0, 2);
  }
  return QString::fromUcs4(picked.data(), qsizetype(picked.size())).toUpper().toStdString();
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
