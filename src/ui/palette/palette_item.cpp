#include "ui/palette/palette_item.h"

#include <QString>

#include <algorithm>
#include <limits>

#include "text/white_space.h"

namespace qc::palette {

PaletteItem::PaletteItem(std::string group_title, std::string label_text, PaletteIcon row_icon)
    : group(std::move(group_title)), icon(std::move(row_icon)), label(std::move(label_text)) {
  search_terms.push_back(label);
}

PaletteItem& PaletteItem::with_detail(std::string text) {
  search_terms.push_back(text);
  detail = std::move(text);
  return *this;
}

PaletteItem& PaletteItem::with_keywords(std::initializer_list<std::string> words) {
  for (const auto& w : words) search_terms.push_back(w);
  return *this;
}

PaletteItem& PaletteItem::with_keyword(std::string word) {
  search_terms.push_back(std::move(word));
  return *this;
}

std::string lower_text(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

PaletteQuery normalise_query(std::string_view text, bool root_page) {
  PaletteQuery q;
  std::string_view t = text::trim(text);
  q.command_mode = root_page && !t.empty() && t.front() == '>';
  while (!t.empty() && t.front() == '>') t.remove_prefix(1);
  q.needle = lower_text(text::trim(t));
  std::string_view rest = q.needle;
  while (!rest.empty()) {
    while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && !is_space(rest[n])) ++n;
    if (n > 0) q.terms.emplace_back(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  return q;
}

std::vector<PaletteItem> rank_rows(std::vector<PaletteItem> rows, const PaletteQuery& query) {
  if (query.command_mode) std::erase_if(rows, [](const PaletteItem& r) { return r.group != "Actions"; });
  if (query.terms.empty()) return rows;

  std::vector<std::string> groups;
  for (const auto& r : rows)
    if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);

  struct Scored {
    std::size_t group_rank, score, position;
  };
  std::vector<Scored> kept;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PaletteItem& row = rows[i];
    if (row.search_terms.empty()) continue;
    std::vector<std::string> candidates;
    candidates.reserve(row.search_terms.size());
    for (const auto& t : row.search_terms) candidates.push_back(lower_text(t));
    std::size_t total = 0;
    bool all = true;
    for (const std::string& term : query.terms) {
      std::size_t best = std::numeric_limits<std::size_t>::max();
      for (std::size_t pos = 0; pos < candidates.size(); ++pos) {
        const std::string& c = candidates[pos];
        const auto at = c.find(term);
        if (at == std::string::npos) continue;
        const std::size_t kind = c == term ? 0 : at == 0 ? 10 : 20;
        best = std::min(best, kind + std::min<std::size_t>(pos, 9));
      }
      if (best == std::numeric_limits<std::size_t>::max()) {
        all = false;
        break;
      }
      total += best;
    }
    if (!all) continue;
    if (row.group == "Threads") total = 0;  // matching threads keep their recency order
    const auto g = std::size_t(std::find(groups.begin(), groups.end(), row.group) - groups.begin());
    kept.push_back({g, total, i});
  }
  std::sort(kept.begin(), kept.end(), [](const Scored& a, const Scored& b) {
    if (a.group_rank != b.group_rank) return a.group_rank < b.group_rank;
    if (a.score != b.score) return a.score < b.score;
    return a.position < b.position;
  });
  std::vector<PaletteItem> out;
  out.reserve(kept.size());
  for (const Scored& s : kept) out.push_back(std::move(rows[s.position]));
  return out;
}

}  // namespace qc::palette
