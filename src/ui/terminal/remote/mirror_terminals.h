#pragma once
// Terminals of mirror threads: each view's shell runs on the host of its thread. Opening a view
// sends terminal_open with a number chosen here and keeps the view under (environment, number)
// while it lives; the environment's event pump hands over the host's terminal messages
// (`output`, `exited`) and the loss of its link (`link_lost`). Closing a view sends
// terminal_close through its back end.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/terminal/remote_terminals.h"

namespace qc {
class MirrorLink;
}

namespace qc::ui {

// What a view says when its link dropped.
inline constexpr const char* kLinkDroppedText = "The connection to the other device dropped; this terminal's shell ended.";
// What a view says when the host sent nothing in time after it was opened.
inline constexpr const char* kNoShellText = "The other device didn't start a shell. Update Quorline Rido there, then try again.";

class MirrorTerminals final : public RemoteTerminals {
 public:
  MirrorTerminals();
  ~MirrorTerminals() override;

  // Only while the thread's link is welcomed.
  bool can_open(const Session& thread) const override;
  // A view over a new shell on the thread's host; none while the link is not welcomed, and then
  // nothing is sent.
  TerminalView* make_view(Session& thread, const QString& title) override;

  // terminal_output: the bytes (base64) go into the view; output that is not base64 is dropped.
  // A terminal no view shows any more is closed on the host through `link`.
  void output(const std::string& environment, std::uint64_t terminal, std::string_view data, MirrorLink& link);
  // terminal_exited: with an error the view shows it; without, the view reports its shell's end
  // (once). The terminal is forgotten either way.
  void exited(const std::string& environment, std::uint64_t terminal, const std::optional<std::string>& error);
  // The environment's link is no longer welcomed: each of its views ends, saying so.
  void link_lost(const std::string& environment);

  // The environment went: its views are forgotten without being told.
  void forget(const std::string& environment);

  // How long a new view waits for the host's first output before it ends (15 s).
  void set_start_timeout(std::chrono::milliseconds timeout) { start_timeout_ = timeout; }

  // The view under that key, while it lives.
  TerminalView* view(const std::string& environment, std::uint64_t terminal) const;
  std::size_t open_count() const;

 private:
  using Key = std::pair<std::string, std::uint64_t>;
  std::map<Key, QPointer<TerminalView>> views_;
  std::chrono::milliseconds start_timeout_{15000};
  // Ties the views' destroyed signals to this registry's life.
  std::unique_ptr<QObject> context_;
};

}  // namespace qc::ui
