#include "ui/settings/keybindings/settings_search.h"

#include <QString>
#include <algorithm>

#include "ui/settings/widgets/settings_page_registry.h"

namespace qc::settings_search {
namespace {

bool kept_in_search(char32_t c) {
  if (c == U'$' || c == U'+' || c == U'/') return true;
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  return QChar::isLetterOrNumber(c);
}

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

int search_score(const std::string& q, const std::vector<std::string>& terms, const std::string& title,
                 const std::string& page, const std::string& keywords) {
  if (title == q) return 5;
  if (title.starts_with(q)) return 4;
  if (contains(title, q)) return 3;
  if (std::all_of(terms.begin(), terms.end(), [&](const std::string& t) { return contains(title, t); })) return 2;
  if (contains(page, q) || contains(keywords, q)) return 1;
  return 0;
}

}  // namespace

std::vector<SearchEntry> search_index(const ui::SettingsPageRegistry& pages) {
  std::vector<SearchEntry> out;
  for (const ui::SettingsPageRegistry::SearchRow& r : pages.search_rows()) {
    SearchEntry e;
    if (r.row->group) e.group = *r.row->group;
    if (r.row->parent) e.parent = *r.row->parent;
    e.id = r.row->id;
    e.title = r.row->title;
    e.keywords = r.row->keywords;
    e.page = r.page->id;
    e.kind = r.row->binding ? 1 : 0;
    e.page_title = r.page->title;
    e.order = r.row->order;
    out.push_back(e);
  }
  return out;
}

std::string normalize_search_text(std::string_view text) {
  const QString in = QString::fromUtf8(text.data(), qsizetype(text.size()));
  QString mapped;
  mapped.reserve(in.size());
  for (char32_t c : in.toUcs4()) {
    if (!kept_in_search(c)) {
      mapped += QLatin1Char(' ');
      continue;
    }
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    mapped += QString::fromUcs4(&c, 1);
  }
  return mapped.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' ')).toStdString();
}

std::vector<SearchEntry> search_settings(std::string_view query, std::span<const SearchEntry> entries) {
  std::vector<SearchEntry> out;
  for (ScoredEntry& m : search_settings_scored(query, entries)) out.push_back(m.entry);
  return out;
}

std::vector<ScoredEntry> search_settings_scored(std::string_view query, std::span<const SearchEntry> entries) {
  const std::string q = normalize_search_text(query);
  if (q.empty()) return {};
  std::vector<std::string> terms;
  for (const QString& t : QString::fromStdString(q).split(QLatin1Char(' '))) terms.push_back(t.toStdString());

  struct Match {
    const SearchEntry* entry;
    int score;
    std::size_t sequence;
  };
  std::vector<Match> matches;
  std::size_t sequence = 0;
  auto consider = [&](const SearchEntry& e) {
    const std::size_t seq = sequence++;
    const std::string title = normalize_search_text(e.title);
    const std::string page = normalize_search_text(e.page_title);
    const std::string keywords = normalize_search_text(e.keywords);
    for (const std::string& t : terms)
      if (!contains(title, t) && !contains(page, t) && !contains(keywords, t)) return;
    matches.push_back({&e, search_score(q, terms, title, page, keywords), seq});
  };
  for (const SearchEntry& e : entries) consider(e);
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    if (a.entry->kind != b.entry->kind) return a.entry->kind < b.entry->kind;
    if (a.score != b.score) return a.score > b.score;
    if (a.entry->order != b.entry->order) return a.entry->order < b.entry->order;
    return a.sequence < b.sequence;
  });
  std::vector<ScoredEntry> out;
  out.reserve(matches.size());
  for (const Match& m : matches) out.push_back({*m.entry, m.score});
  return out;
}

}  // namespace qc::settings_search
