#pragma once
// What reaches libvterm, bounded. Debian's libvterm 0.1.4 writes past its parameter array at a
// CSI's 17th parameter, loops for ever on REP (CSI b) before anything was printed, and moves
// its cursor left of the grid on a C1 control written as UTF-8 text. The guard reads the stream
// as libvterm's parser does (state kept across calls) and rewrites those: a CSI keeps its first
// 16 parameters, each at most 65535; REP repeats the last character printed itself, at most a
// line's width, and nothing when there is none; C1 controls in text are dropped.
//
// It also fills in what libvterm 0.1.4 lacks, as xterm does it: SGR 2 (faint) and 8 (concealed),
// which it ignores, are followed here and handed over as marks at their place in the output; the
// colour space of ISO 8613-6's "38:2:Pi:r:g:b" is dropped (libvterm reads it as red); DECSC and
// DECRC (and 1048, 1049) save and restore the character sets and the shifts, which libvterm's
// saved cursor has not; mode 47 is its alternate screen, 1047; DECRQM of 47 and 1049, which it
// reports as unknown, is left to the caller as a mark.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qc::terminal {

// What the caller does at a point of the output, once libvterm has read the bytes before it.
struct GuardMark {
  enum class Kind : std::uint8_t {
    Pen,         // the pen's faint and concealed flags are now these
    ModeReport,  // answer DECRQM for `mode` (an alternate-screen mode)
  };
  std::size_t at = 0;  // an offset into the output
  Kind kind = Kind::Pen;
  bool dim = false, hidden = false;
  int mode = 0;
  friend bool operator==(const GuardMark&, const GuardMark&) = default;
};

class VtermGuard {
 public:
  static constexpr int kMaxParams = 16;
  static constexpr long kMaxParamValue = 65535;
  // A CSI longer than this (controls inside it included) is read to its end and dropped whole.
  static constexpr std::size_t kMaxCsiBytes = 4096;

  // Appends to `out` what libvterm may take of `bytes`, and to `marks` what the caller does
  // between those bytes (offsets into `out`); `columns` bounds a repetition.
  void filter(std::string_view bytes, int columns, std::string& out, std::vector<GuardMark>& marks);

 private:
  // G0..G3 as designated (their final byte) and which of them are shifted into GL and GR.
  struct Charsets {
    char g[4] = {'B', 'B', 'B', 'B'};
    std::uint8_t gl = 0, gr = 1;
    friend bool operator==(const Charsets&, const Charsets&) = default;
  };
  struct Saved {
    Charsets charsets;
    bool dim = false, hidden = false;
  };
  void on_escape_final(char intermediate, char final_char, std::string& out, std::vector<GuardMark>& marks);
  // A CSI's parameter with the separator before it (0 for the first).
  struct Param {
    char separator;
    long value;
    bool present;
  };
  // Follows faint and concealed; true when the colour space of a colon form was dropped.
  bool on_sgr(std::vector<Param>& params);
  void save_cursor() { saved_ = {charsets_, dim_, hidden_}; }
  void restore_cursor(std::string& out, std::vector<GuardMark>& marks);
  void soft_reset() {
    charsets_ = {};
    saved_ = {};
    dim_ = hidden_ = false;
  }

  // DcsCommand: after "ESC P", up to the DCS's final byte. libvterm does not count it as a
  // string, so an ESC there starts a sequence of its own (a CSI too).
  enum class State : std::uint8_t { Ground, Csi, DcsCommand, String };
  void on_csi_final(char final_char, int columns, std::string& out, std::vector<GuardMark>& marks);
  void note_text(std::string_view run);

  State state_ = State::Ground;
  bool in_esc_ = false;       // after ESC, as libvterm's parser
  bool esc_held_ = false;     // an ESC not yet handed on: it may start a CSI
  int esc_intermediates_ = 0;
  char esc_intermediate_ = 0;  // the first of them
  bool c2_held_ = false;      // a 0xC2 at the end of the last input: it may start a C1 control
  std::string csi_;           // the CSI under way, from its ESC
  int csi_phase_ = 0;         // 0 leader, 1 parameters, 2 intermediates
  bool csi_overflow_ = false; // longer than kMaxCsiBytes: dropped at its end
  std::string last_char_;     // the last character printed (UTF-8)
  std::string tail_;          // the start of a character cut at the end of the last input
  Charsets charsets_;
  bool dim_ = false, hidden_ = false;
  Saved saved_;
};

}  // namespace qc::terminal
