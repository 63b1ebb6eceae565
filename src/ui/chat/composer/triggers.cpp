#include "ui/chat/composer/triggers.h"

#include <QString>

#include <algorithm>

#include "text/white_space.h"

namespace qc::chat {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

char32_t decode(std::string_view s, std::size_t i, std::size_t n) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (n == 1) return lead;
  char32_t c = lead & (0x7f >> n);
  for (std::size_t k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  return c;
}

// Offset of the character that ends just before `end`.
std::size_t char_before(std::string_view s, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && is_continuation(static_cast<unsigned char>(s[i])) && end - i < 4) --i;
  return i;
}

std::string_view last_component(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<TriggerCandidate> mention_candidates(const std::vector<std::string>& files, const std::string& query) {
  std::vector<TriggerCandidate> out;
  for (const auto& f : files) {
    if (out.size() == kMaxCandidates) break;
    if (lower_text(f).find(query) == std::string::npos) continue;
    TriggerCandidate c;
    c.mention = true;
    c.path = f;
    c.is_dir = !f.empty() && f.back() == '/';
    out.push_back(std::move(c));
  }
  std::stable_sort(out.begin(), out.end(), [&](const TriggerCandidate& a, const TriggerCandidate& b) {
    const bool pa = lower_text(last_component(a.path)).starts_with(query);
    const bool pb = lower_text(last_component(b.path)).starts_with(query);
    if (pa != pb) return pa;
    return a.path.size() < b.path.size();
  });
  return out;
}

std::vector<TriggerCandidate> command_candidates(const std::vector<CommandEntry>& commands, char kind,
                                                 bool slash_skills, const std::string& query) {
  std::vector<TriggerCandidate> prefix, inner;
  for (const auto& c : commands) {
    const bool offered = kind == '$' ? c.is_skill : (!c.is_skill || slash_skills);
    if (!offered) continue;
    const std::string name = lower_text(c.name);
    const auto at = name.find(query);
    if (at == std::string::npos) continue;
    TriggerCandidate t;
    t.command = c;
    (at == 0 ? prefix : inner).push_back(std::move(t));
  }
  prefix.insert(prefix.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
  if (prefix.size() > kMaxCandidates) prefix.resize(kMaxCandidates);
  return prefix;
}

}  // namespace

std::string lower_text(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

std::optional<Trigger> active_trigger(std::string_view text, std::size_t cursor,
                                      const std::optional<std::string>& dismissed, const TriggerSources& sources) {
  if (dismissed && *dismissed == text) return std::nullopt;
  const std::size_t e = std::min(cursor, text.size());
  if (e == 0) return std::nullopt;
  std::size_t start = e;
  while (start > 0) {
    const std::size_t i = char_before(text, start);
    if (text::is_white_space(decode(text, i, start - i))) break;
    start = i;
  }
  if (start == e) return std::nullopt;
  const char kind = text[start];
  if (kind != '$' && kind != '/' && kind != '@') return std::nullopt;
  if (kind == '/' && start > 0 && text[start - 1] != '\n') return std::nullopt;
  Trigger t;
  t.kind = kind;
  t.start = start;
  const std::string query = lower_text(text.substr(start + 1, e - start - 1));
  if (kind == '@') {
    if (sources.mention_files) t.candidates = mention_candidates(*sources.mention_files, query);
  } else if (sources.commands) {
    t.candidates = command_candidates(*sources.commands, kind, sources.slash_skills, query);
  }
  return t;
}

Insertion accept_candidate(const Trigger& trigger, const TriggerCandidate& candidate, std::size_t cursor) {
  Insertion in;
  in.from = trigger.start;
  in.to = std::max(cursor, trigger.start);
  if (candidate.mention) {
    in.text = "@" + candidate.path + " ";
  } else if (trigger.kind == '/' && candidate.command.name == "model") {
    in.open_model_picker = true;
  } else {
    in.text = std::string(1, trigger.kind == '$' ? '$' : '/') + candidate.command.name + " ";
  }
  return in;
}

}  // namespace qc::chat
