#pragma once
// What reaches libvterm, bounded. Debian's libvterm 0.1.4 writes past its parameter array at a
// CSI's 17th parameter, loops for ever on REP (CSI b) before anything was printed, and moves
// its cursor left of the grid on a C1 control written as UTF-8 text. The guard reads the stream
// as libvterm's parser does (state kept across calls) and rewrites those: a CSI keeps its first
// 16 parameters, each at most 65535; REP repeats the last character printed itself, at most a
// line's width, and nothing when there is none; C1 controls in text are dropped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qc::terminal {

class VtermGuard {
 public:
  static constexpr int kMaxParams = 16;
  static constexpr long kMaxParamValue = 65535;
  // A CSI longer than this (controls inside it included) is read to its end and dropped whole.
  static constexpr std::size_t kMaxCsiBytes = 4096;

  // Appends to `out` what libvterm may take of `bytes`; `columns` bounds a repetition.
  void filter(std::string_view bytes, int columns, std::string& out);

 private:
  // DcsCommand: after "ESC P", up to the DCS's final byte. libvterm does not count it as a
  // string, so an ESC there starts a sequence of its own (a CSI too).
  enum class State : std::uint8_t { Ground, Csi, DcsCommand, String };
  void on_csi_final(char final_char, int columns, std::string& out);
  void note_text(std::string_view run);

  State state_ = State::Ground;
  bool in_esc_ = false;       // after ESC, as libvterm's parser
  bool esc_held_ = false;     // an ESC not yet handed on: it may start a CSI
  int esc_intermediates_ = 0;
  bool c2_held_ = false;      // a 0xC2 at the end of the last input: it may start a C1 control
  std::string csi_;           // the CSI under way, from its ESC
  int csi_phase_ = 0;         // 0 leader, 1 parameters, 2 intermediates
  bool csi_overflow_ = false; // longer than kMaxCsiBytes: dropped at its end
  std::string last_char_;     // the last character printed (UTF-8)
  std::string tail_;          // the start of a character cut at the end of the last input
};

}  // namespace qc::terminal
