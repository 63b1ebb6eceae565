#include "ui/sidebar/sidebar_text.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace qc::sidebar {

namespace {

std::u32string to_u32(std::string_view text) {
  const QList<uint> ucs = QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4();
  return std::u32string(ucs.begin(), ucs.end());
}

std::string to_utf8(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

bool is_space(char32_t c) { return QChar::isSpace(c); }

}  // namespace

std::string working_duration_label(std::int64_t seconds) {
  const std::int64_t s = std::max<std::int64_t>(0, seconds);
  if (s < 60) return std::to_string(s) + "s";
  if (s < 3600) return std::to_string(s / 60) + "m";
  return std::to_string(s / 3600) + "h " + std::to_string((s % 3600) / 60) + "m";
}

std::string truncate_middle(std::string_view text, std::size_t max_chars) {
  const std::u32string chars = to_u32(text);
  if (chars.size() <= max_chars || max_chars == 0) return std::string(text);
  const std::size_t head = (max_chars - 1) / 2;
  const std::size_t tail = max_chars - 1 - head;
  return to_utf8(chars.substr(0, head)) + "…" + to_utf8(chars.substr(chars.size() - tail));
}

std::u32string fold_case(std::string_view text) {
  std::u32string chars = to_u32(text);
  for (char32_t& c : chars) c = QChar::toLower(c);
  return chars;
}

std::u32string search_query(std::string_view text) {
  std::u32string chars = fold_case(text);
  const auto first = std::find_if_not(chars.begin(), chars.end(), is_space);
  const auto last = std::find_if_not(chars.rbegin(), chars.rend(), is_space).base();
  return first < last ? std::u32string(first, last) : std::u32string();
}

bool folded_contains(std::string_view haystack, const std::u32string& needle) {
  return fold_case(haystack).find(needle) != std::u32string::npos;
}

std::optional<std::string> content_match_snippet(const Items& items, const std::u32string& query) {
  if (query.empty()) return std::nullopt;
  for (const TimelineItem& item : items) {
    std::optional<std::string_view> text;
    if (const auto* u = item.as<item::User>()) text = u->text;
    if (const auto* a = item.as<item::Assistant>()) text = a->text.view();
    if (!text) continue;
    const std::u32string original = to_u32(*text);
    std::u32string folded = original;
    for (char32_t& c : folded) c = QChar::toLower(c);
    const std::size_t at = folded.find(query);
    if (at == std::u32string::npos) continue;
    const bool cut = at > 25;
    const std::size_t start = cut ? at - 25 : 0;
    const std::u32string window = original.substr(start, 80);
    std::u32string collapsed;
    bool gap = false;
    for (char32_t c : window) {
      if (is_space(c)) {
        gap = !collapsed.empty();
        continue;
      }
      if (gap) collapsed.push_back(U' ');
      gap = false;
      collapsed.push_back(c);
    }
    return (cut ? "…" : "") + to_utf8(collapsed);
  }
  return std::nullopt;
}

std::string draft_preview(std::string_view text, std::size_t attachments) {
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::u32string chars = to_u32(line);
    const auto first = std::find_if_not(chars.begin(), chars.end(), is_space);
    const auto last = std::find_if_not(chars.rbegin(), chars.rend(), is_space).base();
    if (first < last) return to_utf8(std::u32string(first, last));
    from = end + 1;
  }
  return std::to_string(attachments) + " attachment" + (attachments == 1 ? "" : "s");
}

bool is_web_address(std::string_view text) {
  auto starts = [&](std::string_view prefix) {
    if (text.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  // No control characters or spaces: the opener gets one plain address.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

std::string terminal_processes_text(std::size_t count) {
  return std::to_string(count) + " terminal process" + (count == 1 ? "" : "es") + " running";
}

std::string_view provider_label(Provider provider) {
  switch (provider) {
    case Provider::Claude: return "Claude";
    case Provider::Pi: return "Pi";
    case Provider::Jcode: return "jcode";
  }
  return "";
}

}  // namespace qc::sidebar
