#include "ui/changes/diff_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qc::transcript {

std::string format_count(std::uint64_t n) {
  if (n < 1000) return std::to_string(n);
  // One decimal, rounded half up, in integers so 1999 gives 2k and not 1.9k.
  const std::uint64_t tenths = (n + 50) / 100;
  std::string out = std::to_string(tenths / 10);
  if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
  return out + "k";
}

std::string_view file_icon_for(std::string_view path) {
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return "icons/file.svg";
  std::string ext(path.substr(dot + 1));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  static constexpr std::array<std::string_view, 21> code = {"c",   "h",    "rs",   "ts",   "js",   "py",   "go",
                                                            "kt",  "rb",   "sh",   "tsx",  "jsx",  "cpp",  "yml",
                                                            "css", "java", "toml", "json", "yaml", "html", "swift"};
  if (std::find(code.begin(), code.end(), ext) != code.end()) return "icons/file-code.svg";
  if (ext == "md" || ext == "txt" || ext == "rst") return "icons/file-text.svg";
  return "icons/file.svg";
}

std::string diff_title(std::size_t turn_files, const std::optional<std::string>& path) {
  if (path) return *path;
  // The diff view's title keeps one wording for every count (the turn's card says "1 changed file").
  return std::to_string(turn_files) + " changed files";
}

std::vector<SidePair> pair_side_by_side(const std::vector<git::DiffLine>& lines) {
  using K = git::DiffLineKind;
  std::vector<SidePair> out;
  std::size_t i = 0;
  while (i < lines.size()) {
    const auto& l = lines[i];
    if (l.kind == K::Hunk) {
      out.push_back({l, std::nullopt, std::nullopt});
      ++i;
    } else if (l.kind == K::Context) {
      out.push_back({std::nullopt, l, l});
      ++i;
    } else {
      std::size_t r = i;
      while (r < lines.size() && lines[r].kind == K::Removed) ++r;
      std::size_t a = r;
      while (a < lines.size() && lines[a].kind == K::Added) ++a;
      const std::size_t removed = r - i, added = a - r;
      for (std::size_t k = 0; k < std::max(removed, added); ++k) {
        SidePair p;
        if (k < removed) p.old_line = lines[i + k];
        if (k < added) p.new_line = lines[r + k];
        out.push_back(std::move(p));
      }
      i = a;
    }
  }
  return out;
}

namespace {

int digits_of(std::uint32_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

DiffSide side_of(const git::DiffLine& l, bool old) {
  return {std::string(l.text), old ? l.old_line : l.new_line, l.kind};
}

}  // namespace

std::vector<DiffRow> diff_rows(const std::vector<git::DiffFile>& files, const std::set<std::string>& collapsed,
                               bool side_by_side, std::size_t budget) {
  std::vector<DiffRow> rows;
  rows.reserve(2 * files.size() + budget);
  for (std::size_t f = 0; f < files.size(); ++f) {
    const git::DiffFile& file = files[f];
    DiffRow head;
    head.kind = DiffRowKind::File;
    head.file = f;
    head.path = file.path;
    head.collapsed = collapsed.count(file.path) > 0;
    if (!file.binary) {
      head.added = file.added;
      head.removed = file.removed;
    }
    rows.push_back(head);
    if (head.collapsed) continue;
    if (file.binary) {
      DiffRow b;
      b.kind = DiffRowKind::Binary;
      b.file = f;
      rows.push_back(std::move(b));
      continue;
    }
    if (file.lines.empty() && file.change != git::DiffFileChange::Modified) {
      DiffRow e;
      e.kind = DiffRowKind::EmptyFile;
      e.file = f;
      e.change = file.change;
      rows.push_back(std::move(e));
      continue;
    }
    const std::size_t shown = std::min(file.lines.size(), budget);
    budget -= shown;
    const auto first = file.lines.begin(), last = first + static_cast<std::ptrdiff_t>(shown);
    std::uint32_t widest = 0;
    for (auto l = first; l != last; ++l) widest = std::max({widest, l->old_line.value_or(0), l->new_line.value_or(0)});
    const int digits = digits_of(widest);
    if (side_by_side) {
      const std::vector<git::DiffLine> lines(first, last);
      for (auto& p : pair_side_by_side(lines)) {
        DiffRow r;
        r.file = f;
        r.digits = digits;
        if (p.full) {
          r.kind = DiffRowKind::Line;
          r.line = std::move(*p.full);
        } else {
          r.kind = DiffRowKind::Pair;
          if (p.old_line) r.old_side = side_of(*p.old_line, true);
          if (p.new_line) r.new_side = side_of(*p.new_line, false);
        }
        rows.push_back(std::move(r));
      }
    } else {
      for (auto l = first; l != last; ++l) {
        DiffRow& r = rows.emplace_back();
        r.kind = DiffRowKind::Line;
        r.file = f;
        r.digits = digits;
        r.line = *l;
      }
    }
    if (shown < file.lines.size()) {
      DiffRow m;
      m.kind = DiffRowKind::More;
      m.file = f;
      m.more = file.lines.size() - shown;
      rows.push_back(std::move(m));
    }
  }
  return rows;
}

}  // namespace qc::transcript
