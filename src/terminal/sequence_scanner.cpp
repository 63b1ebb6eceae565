#include "terminal/sequence_scanner.h"

#include <cstring>

namespace qc::terminal {

namespace {
constexpr char kEscByte = '\x1b';
constexpr char kBel = '\x07';
constexpr char kCan = '\x18';
constexpr char kSub = '\x1a';
}  // namespace

void SequenceScanner::set_private_mode(long mode, bool on) {
  switch (mode) {
    case 1: modes_.app_cursor = on; break;
    case 1006: modes_.sgr_mouse = on; break;
    case 1007: modes_.alternate_scroll = on; break;
    case 2004: modes_.bracketed_paste = on; break;
    case 2026: modes_.synchronized = on; break;
    default: break;
  }
}

bool SequenceScanner::dispatch_csi(char final_char, SequenceSink& sink) {
  const int count = param_count_ + (param_started_ ? 1 : 0);
  if (private_marker_ == '?' && intermediate_ == 0 && (final_char == 'h' || final_char == 'l')) {
    const bool before = modes_.synchronized;
    bool column_mode = false;
    for (int i = 0; i < count && i < kMaxParams; ++i) {
      set_private_mode(params_[i], final_char == 'h');
      column_mode = column_mode || params_[i] == 3;
    }
    if (column_mode) sink.column_mode();
    return column_mode || before != modes_.synchronized;
  }
  if (private_marker_ == 0 && intermediate_ == 0 && final_char == 't' && count >= 1) {
    sink.window_op(static_cast<int>(params_[0]));
  } else if (private_marker_ == 0 && intermediate_ == '!' && final_char == 'p') {
    modes_.app_cursor = false;  // DECSTR
  }
  return false;
}

std::size_t SequenceScanner::scan(std::string_view bytes, SequenceSink& sink) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    switch (state_) {
      case State::Ground: {
        const void* esc = std::memchr(p, kEscByte, static_cast<std::size_t>(end - p));
        if (!esc) return bytes.size();
        p = static_cast<const char*>(esc) + 1;
        state_ = State::Escape;
        break;
      }
      case State::Escape: {
        const char c = *p++;
        if (c == '[') {
          state_ = State::Csi;
          param_count_ = 0;
          param_started_ = false;
          params_[0] = 0;
          private_marker_ = 0;
          intermediate_ = 0;
        } else if (c == ']') {
          state_ = State::Osc;
          osc_.clear();
          osc_overflow_ = false;
        } else if (c == 'P' || c == 'X' || c == '^' || c == '_') {
          state_ = State::String;
        } else if (c == 'c') {
          state_ = State::Ground;
          modes_ = {};
          sink.full_reset();
          // A reset ends a synchronized update as well.
          return static_cast<std::size_t>(p - bytes.data());
        } else if (c >= 0x20 && c <= 0x2f) {
          state_ = State::EscapeIntermediate;
        } else if (c == kEscByte) {
          state_ = State::Escape;
        } else if (static_cast<unsigned char>(c) < 0x20 && c != kCan && c != kSub) {
          // C0 controls run inside an escape sequence without ending it.
        } else {
          state_ = State::Ground;
        }
        break;
      }
      case State::EscapeIntermediate: {
        const char c = *p++;
        if (c == kEscByte) state_ = State::Escape;
        else if (c == kCan || c == kSub) state_ = State::Ground;
        else if (c >= 0x30 && c <= 0x7e) state_ = State::Ground;
        break;
      }
      case State::Csi: {
        const char c = *p++;
        if (c >= '0' && c <= '9') {
          if (param_count_ < kMaxParams) {
            long& v = params_[param_count_];
            if (v < 100000) v = v * 10 + (c - '0');
          }
          param_started_ = true;
        } else if (c == ';' || c == ':') {
          if (param_count_ < kMaxParams) ++param_count_;
          if (param_count_ < kMaxParams) params_[param_count_] = 0;
          param_started_ = false;
        } else if (c >= 0x3c && c <= 0x3f) {
          if (param_count_ == 0 && !param_started_) private_marker_ = c;
        } else if (c >= 0x20 && c <= 0x2f) {
          intermediate_ = c;
        } else if (c >= 0x40 && c <= 0x7e) {
          state_ = State::Ground;
          if (param_count_ >= kMaxParams) param_count_ = kMaxParams - 1;
          if (dispatch_csi(c, sink)) return static_cast<std::size_t>(p - bytes.data());
        } else if (c == kEscByte) {
          state_ = State::Escape;
        } else if (c == kCan || c == kSub) {
          state_ = State::Ground;
        }
        break;
      }
      case State::Osc: {
        // Bulk-copy up to the next terminator candidate.
        const char* q = p;
        while (q < end && *q != kBel && *q != kEscByte && *q != kCan && *q != kSub) ++q;
        if (!osc_overflow_) {
          if (osc_.size() + static_cast<std::size_t>(q - p) > kMaxOsc) {
            osc_overflow_ = true;
            osc_.clear();
            osc_.shrink_to_fit();
          } else {
            osc_.append(p, q);
          }
        }
        p = q;
        if (p == end) break;
        const char c = *p++;
        if (c == kBel) {
          state_ = State::Ground;
          if (!osc_overflow_) sink.osc(osc_, true);
          osc_.clear();
        } else if (c == kEscByte) {
          state_ = State::OscEscape;
        } else {
          state_ = State::Ground;
          osc_.clear();
        }
        break;
      }
      case State::OscEscape: {
        if (*p == '\\') {
          ++p;
          state_ = State::Ground;
          if (!osc_overflow_) sink.osc(osc_, false);
          osc_.clear();
        } else {
          osc_.clear();
          state_ = State::Escape;  // the ESC starts a new sequence
        }
        break;
      }
      case State::String: {
        const void* esc = std::memchr(p, kEscByte, static_cast<std::size_t>(end - p));
        if (!esc) return bytes.size();
        p = static_cast<const char*>(esc) + 1;
        state_ = State::StringEscape;
        break;
      }
      case State::StringEscape: {
        if (*p == '\\') {
          ++p;
          state_ = State::Ground;
        } else {
          state_ = State::Escape;
        }
        break;
      }
    }
  }
  return bytes.size();
}

}  // namespace qc::terminal
