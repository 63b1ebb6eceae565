#include "ui/themes/markdown_scan.h"

#include <QChar>

#include <cstdint>
#include <optional>

#include "text/white_space.h"

namespace qc::themes {
namespace {

using Flags = std::uint16_t;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool is_ascii_punct(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x21 && u <= 0x2f) || (u >= 0x3a && u <= 0x40) || (u >= 0x5b && u <= 0x60) || (u >= 0x7b && u <= 0x7e);
}
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_punctuation(char32_t c) {
  if (c < 0x80) return is_ascii_punct(static_cast<char>(c));
  if (qc::text::is_white_space(c) || QChar::isLetterOrNumber(c)) return false;
  return QChar::category(c) != QChar::Other_Control;
}

std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  return 1;
}

// The code point starting at `i`; malformed bytes read as U+FFFD.
char32_t decode_at(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t n = utf8_length(lead);
  if (n == 1) return lead < 0x80 ? lead : 0xfffd;
  if (i + n > s.size()) return 0xfffd;
  char32_t c = lead & (0x7f >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0) != 0x80) return 0xfffd;
    c = c << 6 | (b & 0x3f);
  }
  return c;
}

// The code point ending just before `end`.
char32_t decode_before(std::string_view s, std::size_t end) {
  std::size_t i = end - 1;
  for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80; ++k) --i;
  return decode_at(s, i);
}

// One line's flag words and consumed marks.
class Line {
 public:
  explicit Line(std::string_view text) : s(text), flags(text.size(), 0), consumed(text.size(), false) {}

  void flag(std::size_t from, std::size_t to, Flags f) {
    for (std::size_t i = from; i < to && i < s.size(); ++i) flags[i] |= f;
  }
  void consume(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < s.size(); ++i) consumed[i] = true;
  }
  std::size_t skip_blanks(std::size_t i) const {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
  }
  bool ends_token(std::size_t i) const { return i >= s.size() || is_blank(s[i]); }

  void inline_passes(std::size_t from, std::size_t to) {
    if (from >= to) return;
    escapes_and_code(from, to);
    links(from, to);
    web_addresses(from, to);
    emphasis(from, to);
  }

  std::string_view s;
  std::vector<Flags> flags;
  std::vector<bool> consumed;

 private:
  void escapes_and_code(std::size_t from, std::size_t to);
  void links(std::size_t from, std::size_t to);
  void web_addresses(std::size_t from, std::size_t to);
  void emphasis(std::size_t from, std::size_t to);
  std::optional<std::size_t> matching(std::size_t open, std::size_t to, char up, char down) const;
};

void Line::escapes_and_code(std::size_t from, std::size_t to) {
  std::size_t i = from;
  while (i < to) {
    if (s[i] == '\\' && i + 1 < to && is_ascii_punct(s[i + 1])) {
      flag(i, i + 1, md::kMarkup);
      consume(i, i + 2);
      i += 2;
    } else if (s[i] == '`') {
      std::size_t n = 0;
      while (i + n < to && s[i + n] == '`') ++n;
      std::size_t j = i + n;
      std::optional<std::size_t> close;
      while (j < to) {
        if (s[j] != '`') {
          ++j;
          continue;
        }
        std::size_t m = 0;
        while (j + m < to && s[j + m] == '`') ++m;
        if (m == n) {
          close = j;
          break;
        }
        j += m;  // runs of other lengths are skipped whole
      }
      if (close) {
        flag(i, *close + n, md::kCode);
        flag(i, i + n, md::kMarkup);
        flag(*close, *close + n, md::kMarkup);
        consume(i, *close + n);
        i = *close + n;
      } else {
        consume(i, i + n);
        i += n;
      }
    } else {
      ++i;
    }
  }
}

std::optional<std::size_t> Line::matching(std::size_t open, std::size_t to, char up, char down) const {
  int depth = 1;
  for (std::size_t k = open + 1; k < to; ++k) {
    if (consumed[k]) continue;
    if (s[k] == up)
      ++depth;
    else if (s[k] == down && --depth == 0)
      return k;
  }
  return std::nullopt;
}

void Line::links(std::size_t from, std::size_t to) {
  std::size_t i = from;
  while (i < to) {
    if (s[i] != '[' || consumed[i]) {
      ++i;
      continue;
    }
    auto close = matching(i, to, '[', ']');
    if (!close) {
      ++i;
      continue;
    }
    const std::size_t paren = *close + 1;
    if (paren >= to || s[paren] != '(' || consumed[paren]) {
      ++i;
      continue;
    }
    auto end = matching(paren, to, '(', ')');
    if (!end) {
      ++i;
      continue;
    }
    const std::size_t open = (i > from && s[i - 1] == '!' && !consumed[i - 1]) ? i - 1 : i;
    flag(i + 1, *close, md::kLink);
    flag(open, i + 1, md::kMarkup);
    flag(*close, paren + 1, md::kMarkup);
    flag(*end, *end + 1, md::kMarkup);
    flag(paren + 1, *end, md::kLinkDest);
    // The link text stays open to emphasis and code.
    consume(open, i + 1);
    consume(*close, *end + 1);
    i = *end + 1;
  }
}

void Line::web_addresses(std::size_t from, std::size_t to) {
  std::size_t p = from;
  while (true) {
    p = s.substr(0, to).find("http", p);
    if (p == std::string_view::npos) return;
    std::size_t scheme_end;
    if (s.substr(p + 4, 3) == "://")
      scheme_end = p + 7;
    else if (s.substr(p + 4, 4) == "s://")
      scheme_end = p + 8;
    else {
      p += 4;
      continue;
    }
    if (scheme_end > to) return;
    const bool starts_ok = p == from || s[p - 1] == '\t' || s[p - 1] == ' ' || s[p - 1] == '"' || s[p - 1] == '\'' ||
                           s[p - 1] == '(' || s[p - 1] == '<';
    if (!starts_ok || consumed[p]) {
      p += 4;
      continue;
    }
    std::size_t end = scheme_end;
    while (end < to) {
      const char32_t c = decode_at(s, end);
      if (qc::text::is_white_space(c) || c == '<' || c == '>') break;
      end += utf8_length(static_cast<unsigned char>(s[end]));
    }
    if (end > to) end = to;
    while (end > scheme_end) {
      const char c = s[end - 1];
      if (c == '!' || c == '"' || c == '\'' || c == ')' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?')
        --end;
      else
        break;
    }
    if (end > scheme_end) {
      flag(p, end, md::kLink);
      consume(p, end);
      p = end;
    } else {
      p = scheme_end;
    }
  }
}

void Line::emphasis(std::size_t from, std::size_t to) {
  struct Run {
    std::size_t pos, remaining, length;
    char ch;
    bool can_open, can_close;
  };
  std::vector<Run> runs;
  std::size_t i = from;
  while (i < to) {
    const char c = s[i];
    if ((c != '*' && c != '_') || consumed[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < to && s[j] == c && !consumed[j]) ++j;
    const char32_t prev = i == 0 ? U' ' : decode_before(s, i);
    const char32_t next = j >= s.size() ? U' ' : decode_at(s, j);
    const bool prev_space = qc::text::is_white_space(prev), next_space = qc::text::is_white_space(next);
    const bool prev_punct = is_punctuation(prev), next_punct = is_punctuation(next);
    const bool left = !next_space && (!next_punct || prev_space || prev_punct);
    const bool right = !prev_space && (!prev_punct || next_space || next_punct);
    bool open, close;
    if (c == '*') {
      open = left;
      close = right;
    } else {
      open = left && (!right || prev_punct);
      close = right && (!left || next_punct);
    }
    if (open || close) runs.push_back({i, j - i, j - i, c, open, close});
    i = j;
  }

  for (std::size_t ci = 0; ci < runs.size(); ++ci) {
    Run& closer = runs[ci];
    if (!closer.can_close) continue;
    while (closer.remaining > 0) {
      std::optional<std::size_t> found;
      for (std::size_t oi = ci; oi-- > 0;) {
        const Run& o = runs[oi];
        if (o.ch != closer.ch || !o.can_open || o.remaining == 0) continue;
        if ((o.can_open && o.can_close) || (closer.can_open && closer.can_close)) {
          const std::size_t sum = o.length + closer.length;
          if (sum % 3 == 0 && !(o.length % 3 == 0 && closer.length % 3 == 0)) continue;
        }
        found = oi;
        break;
      }
      if (!found) break;
      Run& opener = runs[*found];
      const std::size_t use = opener.remaining >= 2 && closer.remaining >= 2 ? 2 : 1;
      const std::size_t inner_from = opener.pos + opener.remaining;
      flag(inner_from - use, inner_from, md::kMarkup);
      flag(closer.pos, closer.pos + use, md::kMarkup);
      flag(inner_from, closer.pos, use == 2 ? md::kStrong : md::kEmphasis);
      opener.remaining -= use;
      closer.pos += use;
      closer.remaining -= use;
      for (std::size_t k = *found + 1; k < ci; ++k) runs[k].remaining = 0;
    }
  }
}

bool has_content(std::string_view s) { return !qc::text::is_blank(s); }

// End of the line without trailing Unicode white space.
std::size_t trimmed_end(std::string_view s) { return qc::text::trim_end(s).size(); }

class Scanner {
 public:
  explicit Scanner(MarkdownLineState& state) : st_(state) {}
  void line(Line& l) {
    scan(l);
    if (st_.first_content && has_content(l.s)) st_.first_content = false;
  }

 private:
  void scan(Line& l);
  bool command(Line& l);
  void block(Line& l, std::size_t pos);

  MarkdownLineState& st_;
};

void Scanner::scan(Line& l) {
  const std::string_view s = l.s;
  if (st_.fence_char != 0) {
    std::size_t i = l.skip_blanks(0);
    std::size_t n = 0;
    while (i + n < s.size() && s[i + n] == st_.fence_char) ++n;
    bool rest_space = true;
    for (std::size_t k = i + n; k < s.size(); ++k) rest_space = rest_space && is_ascii_space(s[k]);
    if (n >= st_.fence_len && rest_space) {
      l.flag(0, s.size(), md::kFence);
      st_.fence_char = 0;
      st_.fence_len = 0;
    } else {
      l.flag(0, s.size(), md::kCodeBlock);
    }
    return;
  }

  {
    const std::size_t i = l.skip_blanks(0);
    if (i < s.size() && (s[i] == '`' || s[i] == '~')) {
      const char ch = s[i];
      std::size_t n = 0;
      while (i + n < s.size() && s[i + n] == ch) ++n;
      const bool info_ok = ch == '~' || s.find('`', i + n) == std::string_view::npos;
      if (n >= 3 && info_ok) {
        l.flag(0, s.size(), md::kFence);
        st_.fence_char = ch;
        st_.fence_len = n;
        return;
      }
    }
  }

  if (st_.first_content && command(l)) return;

  // Block quote prefix, one level per '>'.
  std::size_t pos = 0;
  while (true) {
    const std::size_t i = l.skip_blanks(pos);
    if (i - pos >= 4 || i >= s.size() || s[i] != '>') break;
    l.flag(i, s.size(), md::kQuote);
    l.flag(i, i + 1, md::kMarkup);
    pos = i + 1;
    if (pos < s.size() && s[pos] == ' ') ++pos;
  }
  block(l, pos);
}

bool Scanner::command(Line& l) {
  const std::string_view s = l.s;
  const std::size_t start = l.skip_blanks(0);
  if (start + 1 >= s.size()) return false;
  const char sigil = s[start], first = s[start + 1];
  const bool ok =
      (sigil == '/' && (is_ascii_letter(first) || is_ascii_digit(first))) || (sigil == '$' && is_ascii_letter(first));
  if (!ok) return false;
  std::size_t end = start + 2;
  while (end < s.size() && (is_ascii_letter(s[end]) || is_ascii_digit(s[end]) || s[end] == '-' || s[end] == '.' ||
                            s[end] == ':' || s[end] == '_'))
    ++end;
  if (!l.ends_token(end)) return false;
  l.flag(start, end, md::kCommand);
  l.inline_passes(end, s.size());
  return true;
}

void Scanner::block(Line& l, std::size_t pos) {
  const std::string_view s = l.s;
  const std::size_t n = s.size();

  // Thematic break.
  {
    char marker = 0;
    std::size_t count = 0;
    bool only = true;
    for (std::size_t k = pos; k < n && only; ++k) {
      const char c = s[k];
      if (is_blank(c)) continue;
      if ((c == '-' || c == '*' || c == '_') && (marker == 0 || marker == c)) {
        marker = c;
        ++count;
      } else {
        only = false;
      }
    }
    if (only && count >= 3) {
      l.flag(pos, n, md::kMarkup);
      return;
    }
  }

  // ATX heading.
  {
    const std::size_t i = l.skip_blanks(pos);
    std::size_t run = 0;
    while (i + run < n && s[i + run] == '#') ++run;
    if (i - pos < 4 && run >= 1 && run <= 6 && l.ends_token(i + run)) {
      const std::size_t open_end = i + run;
      l.flag(i, n, md::kHeading);
      l.flag(i, open_end, md::kMarkup);
      std::size_t content_end = n;
      const std::size_t t = trimmed_end(s);
      std::size_t c = t;
      while (c > open_end && s[c - 1] == '#') --c;
      if (c < t && c > open_end && is_blank(s[c - 1])) {
        l.flag(c, t, md::kMarkup);
        content_end = c;
      }
      l.inline_passes(open_end, content_end);
      return;
    }
  }

  // List item marker.
  {
    const std::size_t i = l.skip_blanks(pos);
    std::size_t end = 0;
    if (i < n && (s[i] == '-' || s[i] == '+' || s[i] == '*')) {
      end = i + 1;
    } else {
      std::size_t d = 0;
      while (i + d < n && is_ascii_digit(s[i + d])) ++d;
      if (d >= 1 && d <= 9 && i + d < n && (s[i + d] == '.' || s[i + d] == ')')) end = i + d + 1;
    }
    if (end > 0 && l.ends_token(end)) {
      l.flag(i, end, md::kListMarker);
      std::size_t after = end;
      const std::size_t b = l.skip_blanks(end);
      if (b + 3 <= n && s[b] == '[' && (s[b + 1] == ' ' || s[b + 1] == 'x' || s[b + 1] == 'X') && s[b + 2] == ']' &&
          l.ends_token(b + 3)) {
        l.flag(b, b + 3, md::kListMarker);
        after = b + 3;
      }
      l.inline_passes(after, n);
      return;
    }
  }

  l.inline_passes(pos, n);
}

void emit_line(const Line& line, std::size_t offset, std::vector<StyleSpan>& spans) {
  for (std::size_t i = 0; i < line.flags.size();) {
    const Flags f = line.flags[i];
    std::size_t j = i + 1;
    while (j < line.flags.size() && line.flags[j] == f) ++j;
    if (f != 0) spans.push_back({offset + i, offset + j, f});
    i = j;
  }
}

}  // namespace

std::vector<StyleSpan> markdown_line_flags(std::string_view line, MarkdownLineState& state) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Line l(line);
  Scanner(state).line(l);
  std::vector<StyleSpan> spans;
  emit_line(l, 0, spans);
  return spans;
}

std::vector<StyleSpan> markdown_style_flags(std::string_view text) {
  std::vector<StyleSpan> spans;
  MarkdownLineState state;
  Scanner scanner(state);
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    const bool last = lf == std::string_view::npos;
    std::size_t end = last ? text.size() : lf;
    // A carriage return before the line feed, or ending the text, is not content.
    if (end > start && text[end - 1] == '\r') --end;
    Line line(text.substr(start, end - start));
    scanner.line(line);
    emit_line(line, start, spans);
    if (last) break;
    start = lf + 1;
  }
  return spans;
}

}  // namespace qc::themes
