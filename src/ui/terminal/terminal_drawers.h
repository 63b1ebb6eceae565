#pragma once
// Each thread's terminals: their layout (numbers, split groups, the active one), their views and
// whether the bottom drawer shows, and the drawer's operations: toggling it, new terminals,
// splits, selecting, focusing and closing (with the question first when the user asks), what a
// terminal's events do, and the Terminal surface of the side panel. What they need of the window
// comes in as a `TerminalDrawerHost`, so tests run them without one.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "terminal/terminal_layout.h"

namespace qc {
class Session;
}

namespace qc::ui {

class TerminalView;

struct TerminalDrawerHost {
  // The thread shown (none: nothing opens).
  std::function<Session*()> active;
  // The settings window stands in place of the workspace.
  std::function<bool()> settings_open;
  // The thread's side-panel surface is Terminal; clearing it closes the side panel.
  std::function<bool(const Session&)> surface_is_terminal;
  std::function<void(const Session&)> clear_terminal_surface;
  // Where the thread's shells start: its folder, when it is on this machine and there, or on the
  // linked machine that runs it; none when no terminal can open for it.
  std::function<std::optional<std::string>(const Session&)> working_dir;
  // The window's question (first line the title, the rest its message); `confirmed` on yes.
  std::function<void(const std::string& question, std::function<void()> confirmed)> ask;
  // The keys go to the active thread's chat.
  std::function<void()> focus_chat;
  // Text for the composer of the thread's chat.
  std::function<void(Session&, const QString& text)> add_to_chat;
  // A terminal of the thread in a folder ("Terminal {n}"): a local shell, or one on the linked
  // machine that runs the thread; null when none opens.
  std::function<TerminalView*(Session& thread, const std::string& folder, const QString& title)> make_view;
};

// The question before a terminal closes.
std::string close_terminal_question(std::uint32_t number);
// "Terminal {n}".
QString terminal_title(std::uint32_t number);
// The question before a program's text goes on the clipboard: its size and its start.
std::string clipboard_store_question(std::uint32_t number, const QString& text);

class TerminalDrawers : public QObject {
  Q_OBJECT
 public:
  // How long after a close through the question the focus is set again (the dialog's own
  // focus handling runs in between).
  static constexpr int kRefocusMs = 320;

  struct Drawer {
    terminal::TerminalLayout layout;
    std::map<std::uint32_t, TerminalView*> views;  // owned
    bool open = false;
  };

  explicit TerminalDrawers(TerminalDrawerHost host, QObject* parent = nullptr);
  ~TerminalDrawers() override;

  // The thread's record; null until its terminals were first asked for.
  const Drawer* drawer(const Session* thread) const;
  TerminalView* view(const Session* thread, std::uint32_t number) const;
  // The thread's bottom drawer shows (it is open and the side panel does not show them).
  bool drawer_shown(const Session* thread) const;

  // ---- the operations ----
  bool can_open_terminal() const;
  void toggle_terminal();
  void ensure_thread_terminal();
  void split_terminal(terminal::SplitDirection direction);
  // Asks, then closes; `by_number` false: the active terminal. Also from the side panel.
  void confirm_close_terminal(bool by_number, std::uint32_t number);
  void close_terminal(Session* thread, std::uint32_t number, bool refocus);
  void select_terminal(std::uint32_t number);
  void focus_active_terminal();
  // The side panel's surface became Terminal for the active thread.
  void terminal_surface_chosen();
  // A pane was pressed: it becomes active unless it is already.
  void pane_pressed(Session* thread, std::uint32_t number);

  // The thread's views go (the thread was deleted or left the workspace).
  void release(const Session* thread);
  // Drops the records of threads `alive` no longer knows.
  void release_gone(const std::function<bool(const Session*)>& alive);
  // The quit: every shell is told to end, then all are let go at once.
  void end_all();

 signals:
  // A thread's record changed (layout, views, open).
  void changed();

 private:
  Drawer* find(const Session* thread);
  bool shows_terminals(const Session& thread, const Drawer& d) const;
  void open_terminal(Session* thread, std::uint32_t number);
  void on_exited(const QPointer<Session>& thread, std::uint32_t number);
  void focus_after_close(bool record_gone);
  void drop_view(TerminalView* view);

  TerminalDrawerHost host_;
  std::map<const Session*, Drawer> drawers_;
};

}  // namespace qc::ui
