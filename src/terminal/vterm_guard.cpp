#include "terminal/vterm_guard.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qc::terminal {

namespace {

constexpr char kGuardEsc = '\x1b';
constexpr char kCancel = '\x18';  // CAN: libvterm leaves any sequence or string

bool is_intermediate(unsigned char c) { return c >= 0x20 && c <= 0x2f; }
bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

void VtermGuard::note_text(std::string_view run) {
  // Only the run's last character counts; it may have begun in the last input.
  std::string window = run.size() < 8 ? tail_ + std::string(run) : std::string(run.substr(run.size() - 8));
  std::size_t start = window.size();
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(window[start]) & 0xc0) != 0x80) break;
  }
  const auto lead = static_cast<unsigned char>(window[start]);
  const std::size_t need = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  if (window.size() - start >= need) {
    last_char_ = window.substr(start, need);
    tail_.clear();
  } else {
    tail_ = window.substr(start);
  }
}

bool VtermGuard::on_sgr(std::vector<Param>& params) {
  // Each attribute with its colon sub-parameters is a group.
  auto group_end = [&params](std::size_t k) {
    do ++k;
    while (k < params.size() && params[k].separator == ':');
    return k;
  };
  auto head = [&params](std::size_t k) { return params[k].present ? params[k].value : 0; };
  bool dropped = false;
  for (std::size_t k = 0; k < params.size();) {
    std::size_t end = group_end(k);
    const long v = head(k);
    // "38:2:Pi:r:g:b": libvterm would take the colour space for red.
    if ((v == 38 || v == 48) && end - k >= 6 && head(k + 1) == 2) {
      params.erase(params.begin() + static_cast<std::ptrdiff_t>(k + 2));
      --end;
      dropped = true;
    }
    const bool alone = end - k == 1;
    k = end;
    if ((v == 38 || v == 48) && alone && k < params.size()) {
      // The semicolon form: the groups after it are colours, not attributes.
      const int colours = head(k) == 5 ? 2 : head(k) == 2 ? 4 : 0;
      for (int i = 0; i < colours && k < params.size(); ++i) k = group_end(k);
      continue;
    }
    switch (v) {
      case 0: dim_ = hidden_ = false; break;
      case 2: dim_ = true; break;
      case 22: dim_ = false; break;
      case 8: hidden_ = true; break;
      case 28: hidden_ = false; break;
      default: break;
    }
  }
  return dropped;
}

void VtermGuard::restore_cursor(std::string& out, std::vector<GuardMark>& marks) {
  const Charsets& want = saved_.charsets;
  for (int i = 0; i < 4; ++i) {
    if (charsets_.g[i] == want.g[i]) continue;
    out += kGuardEsc;
    out += "()*+"[i];
    out += want.g[i];
  }
  if (charsets_.gl != want.gl) out += std::array<const char*, 4>{"\x0f", "\x0e", "\x1bn", "\x1bo"}[want.gl & 3];
  if (charsets_.gr != want.gr) out += std::array<const char*, 4>{"", "\x1b~", "\x1b}", "\x1b|"}[want.gr & 3];
  charsets_ = want;
  if (dim_ != saved_.dim || hidden_ != saved_.hidden) {
    dim_ = saved_.dim;
    hidden_ = saved_.hidden;
    marks.push_back({out.size(), GuardMark::Kind::Pen, dim_, hidden_});
  }
}

void VtermGuard::on_escape_final(char intermediate, char final_char, std::string& out, std::vector<GuardMark>& marks) {
  if (intermediate >= '(' && intermediate <= '+') {
    charsets_.g[intermediate - '('] = final_char;
    return;
  }
  if (intermediate != 0) return;
  switch (final_char) {
    case '7': save_cursor(); break;
    case '8': restore_cursor(out, marks); break;
    case 'c':
      soft_reset();
      marks.push_back({out.size(), GuardMark::Kind::Pen});
      break;
    case 'n': charsets_.gl = 2; break;
    case 'o': charsets_.gl = 3; break;
    case '~': charsets_.gr = 1; break;
    case '}': charsets_.gr = 2; break;
    case '|': charsets_.gr = 3; break;
    default: break;
  }
}

void VtermGuard::on_csi_final(char final_char, int columns, std::string& out, std::vector<GuardMark>& marks) {
  // csi_ is ESC '[' leader* (digits ; :)* intermediates* and the final byte not yet added, with
  // any controls that came inside it.
  std::string controls, leader, intermediates;
  std::string params;
  for (std::size_t i = 2; i < csi_.size(); ++i) {
    const auto c = static_cast<unsigned char>(csi_[i]);
    if (is_control(c))
      controls += static_cast<char>(c);
    else if (c >= 0x3c && c <= 0x3f && params.empty() && intermediates.empty())
      leader += static_cast<char>(c);
    else if (is_intermediate(c))
      intermediates += static_cast<char>(c);
    else
      params += static_cast<char>(c);
  }
  // Each parameter with the separator before it; values saturate.
  std::vector<Param> list{{0, 0, false}};
  bool rewrite = false;
  for (const char c : params) {
    if (c == ';' || c == ':') {
      list.push_back({c, 0, false});
      continue;
    }
    Param& p = list.back();
    p.present = true;
    p.value = std::min<long>(p.value * 10 + (c - '0'), kMaxParamValue + 1);
    if (p.value > kMaxParamValue) rewrite = true;
  }
  if (list.size() > static_cast<std::size_t>(kMaxParams)) rewrite = true;
  std::string original;
  original.swap(csi_);

  if (final_char == 'b' && leader.empty() && intermediates.empty()) {
    // REP, done here: libvterm's loops for ever when nothing was printed before it. A CAN first
    // ends whatever libvterm was in, as it never sees this CSI.
    out += kCancel;
    out += controls;
    if (last_char_.empty()) return;
    const long asked = list.front().present && list.front().value > 0 ? list.front().value : 1;
    const long count = std::min<long>(asked, std::max(columns, 1));
    for (long i = 0; i < count; ++i) out += last_char_;
    return;
  }
  const bool plain = leader.empty() && intermediates.empty();
  const bool dec_mode = leader == "?" && intermediates.empty() && (final_char == 'h' || final_char == 'l');
  if (leader == "?" && intermediates == "$" && final_char == 'p' && list.size() == 1 &&
      (list[0].value == 47 || list[0].value == 1049)) {
    // DECRQM of an alternate-screen mode: libvterm knows only 1047's state.
    out += kCancel;
    out += controls;
    marks.push_back({out.size(), GuardMark::Kind::ModeReport, false, false, static_cast<int>(list[0].value)});
    return;
  }
  const bool dim = dim_, hidden = hidden_;
  bool restore = false;
  if (dec_mode) {
    for (Param& p : list) {
      if (p.value == 47) {
        p.value = 1047;  // the alternate screen without the saved cursor, as 1047
        rewrite = true;
      }
      if (p.value == 1048 || p.value == 1049) {
        if (final_char == 'h') save_cursor();
        else restore = true;
      }
    }
  } else if (plain && final_char == 'm') {
    if (on_sgr(list)) rewrite = true;
  } else if (plain && final_char == 's') {
    save_cursor();
  } else if (plain && final_char == 'u') {
    restore = true;
  } else if (leader.empty() && intermediates == "!" && final_char == 'p') {
    soft_reset();  // DECSTR
  }

  if (!rewrite) {
    out += original;
    out += final_char;
  } else {
    out += controls;
    out += kGuardEsc;
    out += '[';
    out += leader;
    const std::size_t kept = std::min<std::size_t>(list.size(), kMaxParams);
    for (std::size_t i = 0; i < kept; ++i) {
      if (i > 0) out += list[i].separator;
      if (list[i].present) out += std::to_string(std::min(list[i].value, kMaxParamValue));
    }
    out += intermediates;
    out += final_char;
  }
  if (dim != dim_ || hidden != hidden_) marks.push_back({out.size(), GuardMark::Kind::Pen, dim_, hidden_});
  if (restore) restore_cursor(out, marks);
}

void VtermGuard::filter(std::string_view bytes, int columns, std::string& out, std::vector<GuardMark>& marks) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (c2_held_) {
      c2_held_ = false;
      const auto next = static_cast<unsigned char>(bytes[i]);
      if (next >= 0x80 && next <= 0x9f) {
        ++i;
        continue;
      }
      out += '\xc2';
      note_text("\xc2");
    }
    if (state_ == State::Ground && !in_esc_) {
      // Text: handed on in runs, up to a control or a byte that may start a C1 control.
      std::size_t j = i;
      while (j < n) {
        const auto b = static_cast<unsigned char>(bytes[j]);
        if (is_control(b) || b == 0xc2) break;
        ++j;
      }
      if (j > i) {
        out.append(bytes.substr(i, j - i));
        note_text(bytes.substr(i, j - i));
        i = j;
        continue;
      }
      if (static_cast<unsigned char>(bytes[i]) == 0xc2) {
        if (i + 1 == n) {
          c2_held_ = true;
          ++i;
          continue;
        }
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        if (next >= 0x80 && next <= 0x9f) {
          i += 2;  // a C1 control as text: libvterm would give it a width of -1
          continue;
        }
        out += '\xc2';
        note_text("\xc2");
        ++i;
        continue;
      }
    }
    const char c = bytes[i++];
    const auto u = static_cast<unsigned char>(c);
    auto put = [&](char ch) {
      if (state_ != State::Csi)
        out += ch;
      else if (csi_.size() < kMaxCsiBytes)
        csi_ += ch;
      else
        csi_overflow_ = true;
    };
    if (u == 0x00 || u == 0x7f) {
      put(c);
      continue;
    }
    if (u == 0x18 || u == 0x1a) {  // CAN, SUB: whatever was under way ends
      csi_.clear();
      csi_overflow_ = false;
      state_ = State::Ground;
      in_esc_ = esc_held_ = false;
      out += c;
      continue;
    }
    if (c == kGuardEsc) {
      if (state_ == State::Csi) csi_.clear();  // libvterm never saw it: nothing to end
      csi_overflow_ = false;
      if (state_ != State::String) state_ = State::Ground;
      in_esc_ = esc_held_ = true;
      esc_intermediates_ = 0;
      esc_intermediate_ = 0;
      continue;
    }
    if (u == 0x07 && state_ == State::String) {
      out += c;
      state_ = State::Ground;
      continue;
    }
    if (u < 0x20) {  // a C0 control runs where it is, in a sequence too
      if (u == 0x0e || u == 0x0f) charsets_.gl = u == 0x0e ? 1 : 0;  // SO, SI
      put(c);
      continue;
    }
    if (in_esc_) {
      // libvterm starts a CSI at "ESC [" whatever came before: in a string, after an escape's
      // intermediates, in a DCS's command.
      if (c == '[') {
        in_esc_ = esc_held_ = false;
        state_ = State::Csi;
        csi_.assign("\x1b[");
        csi_phase_ = 0;
        csi_overflow_ = false;
        continue;
      }
      if (esc_intermediates_ == 0 && u >= 0x40 && u < 0x60 && (state_ != State::String || c == '\\')) {
        in_esc_ = esc_held_ = false;
        out += kGuardEsc;
        out += c;
        state_ = c == 'P'                                         ? State::DcsCommand
                 : c == ']' || c == 'X' || c == '^' || c == '_' ? State::String
                                                                  : State::Ground;
        continue;
      }
      if (esc_held_) out += kGuardEsc;
      esc_held_ = false;
      state_ = State::Ground;
      out += c;
      if (is_intermediate(u)) {
        if (esc_intermediates_++ == 0) esc_intermediate_ = c;
      } else if (u >= 0x30 && u < 0x7f) {
        in_esc_ = false;
        on_escape_final(esc_intermediates_ <= 1 ? esc_intermediate_ : '\x7f', c, out, marks);
      }
      continue;
    }
    if (state_ == State::String) {
      out += c;
      continue;
    }
    if (state_ == State::DcsCommand) {
      out += c;
      if (u >= 0x40 && u <= 0x7e) state_ = State::String;  // the DCS's final byte: its string follows
      continue;
    }
    if (state_ == State::Csi) {
      // As libvterm reads it: a leader, parameters, intermediates, the final byte; anything
      // else out of that order ends it unseen.
      const bool leader_ok = u >= 0x3c && u <= 0x3f && csi_phase_ == 0;
      const bool param_ok = ((u >= '0' && u <= '9') || u == ';' || u == ':') && csi_phase_ <= 1;
      if (leader_ok || param_ok || is_intermediate(u)) {
        csi_phase_ = leader_ok ? 0 : param_ok ? 1 : 2;
        put(c);
        continue;
      }
      state_ = State::Ground;
      if (is_final(u) && !csi_overflow_) {
        on_csi_final(c, columns, out, marks);
      } else {
        // Dropped unseen; a CAN ends whatever libvterm was in (an ESC it saw before, a string).
        csi_.clear();
        out += kCancel;
      }
      csi_overflow_ = false;
      continue;
    }
    out += c;  // not reached: text is handed on above
  }
}

}  // namespace qc::terminal
