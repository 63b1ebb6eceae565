#pragma once
// Reads the program's output ahead of libvterm for what libvterm hides or ignores: the modes 1
// (application cursor), 1006 (SGR mouse), 1007 (alternate scroll), 2004 (bracketed paste) and 2026
// (synchronized update), the OSC 4/10/11/52/104 strings, the CSI 14/18 t size reports and RIS.
// It keeps its state across calls, so a sequence cut between two reads is still seen whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qc::terminal {

struct ScannedModes {
  bool app_cursor = false;
  bool sgr_mouse = false;
  bool alternate_scroll = false;
  bool bracketed_paste = false;
  bool synchronized = false;
};

class SequenceSink {
 public:
  virtual ~SequenceSink() = default;
  // The body of an OSC string (between "ESC ]" and its terminator); `bel` when it ended with BEL.
  virtual void osc(std::string_view body, bool bel) = 0;
  // CSI Ps t without a private marker.
  virtual void window_op(int op) = 0;
  // ESC c.
  virtual void full_reset() = 0;
  // DECCOLM (mode 3) set or reset: a VT100 then clears the screen, homes the cursor and drops the
  // scroll region, whatever the width; libvterm ignores the mode.
  virtual void column_mode() = 0;
};

class SequenceScanner {
 public:
  // OSC strings longer than this are dropped (a clipboard store of a few MiB still fits).
  static constexpr std::size_t kMaxOsc = 8u << 20;

  const ScannedModes& modes() const { return modes_; }
  void reset_modes() { modes_ = {}; }
  // A synchronized update that ran out of time ends as if the program had ended it.
  void end_synchronized() { modes_.synchronized = false; }

  // Scans from the start of `bytes`; stops right after a sequence that turns mode 2026 on or off
  // and after DECCOLM, so the caller can act at that point of the stream.
  // Returns the bytes scanned.
  std::size_t scan(std::string_view bytes, SequenceSink& sink);

 private:
  enum class State : std::uint8_t { Ground, Escape, EscapeIntermediate, Csi, Osc, OscEscape, String, StringEscape };
  // True when the scan must stop after this sequence.
  bool dispatch_csi(char final_char, SequenceSink& sink);
  void set_private_mode(long mode, bool on);

  State state_ = State::Ground;
  ScannedModes modes_;
  static constexpr int kMaxParams = 16;
  long params_[kMaxParams] = {};
  int param_count_ = 0;
  bool param_started_ = false;
  char private_marker_ = 0;
  char intermediate_ = 0;
  std::string osc_;
  bool osc_overflow_ = false;
};

}  // namespace qc::terminal
