#pragma once
// One terminal of a thread's drawer: its back end (a local shell, or ended with a message), the
// pump that applies the back end's batches of events (one redraw per batch), and everything the
// user does to it: keys and typed text, the mouse's selection, the wheel, copy, paste, the context
// menu and "Add to chat". The drawing item (`TerminalGrid`) and Terminal.qml only forward input
// and draw `grid_layout`; every rule lives here, callable without a window.

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process/environment.h"
#include "terminal/keystroke.h"
#include "terminal/terminal_backend.h"
#include "toolkit/action_table.h"
#include "ui/metal/palette_link.h"
#include "ui/terminal/grid_layout.h"

namespace qc::ui {

class MenuListModel;

// A cell is 17 px high; 80 by 24 until the first layout fits the grid to its area.
inline constexpr float kTerminalLineHeight = 17.0f;
inline constexpr int kTerminalStartColumns = 80;
inline constexpr int kTerminalStartLines = 24;
// The grid's padding inside the terminal element: top and bottom, left and right.
inline constexpr float kTerminalPadY = 6.0f;
inline constexpr float kTerminalPadX = 10.0f;

// The advance of "m" in "Geist Mono" at 12 px; 7.2 when the font is not there.
float terminal_cell_width();

// The text "Add to chat" hands the composer: "{title} line 3:" or "{title} lines 3-5:", then the
// text as a fenced block; none when the text is empty once its line breaks are trimmed.
std::optional<std::string> terminal_chat_reference(const std::string& title, std::size_t first, std::size_t last,
                                                   std::string text);

// The system clipboard by default; tests give their own.
struct TerminalClipboard {
  std::function<void(const QString&)> write;
  std::function<std::optional<QString>()> read;
  static TerminalClipboard system();
};

class TerminalView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the terminal drawer")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool ended READ ended NOTIFY changed)
  Q_PROPERTY(QString endedMessage READ ended_message NOTIFY changed)
  Q_PROPERTY(QColor endedColor READ ended_color NOTIFY colorsChanged)
  // The terminal's background (the palette's, or what the program set): behind the grid.
  Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY colorsChanged)
  // TerminalCopy and TerminalPaste, on the terminal's element.
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  // The context menu while it is open; null otherwise.
  Q_PROPERTY(qc::ui::MenuListModel* menu READ menu NOTIFY menuChanged)
  Q_PROPERTY(qreal menuX READ menu_x NOTIFY menuChanged)
  Q_PROPERTY(qreal menuY READ menu_y NOTIFY menuChanged)

 public:
  // A view over a live back end; the back end's batches go to `apply_events` (see `pump`).
  TerminalView(std::unique_ptr<terminal::TerminalBackend> backend, QString title, QObject* parent = nullptr);
  // A view that could not start: it shows the message and ignores everything.
  TerminalView(QString ended_message, QString title, QObject* parent = nullptr);
  ~TerminalView() override;

  // The user's shell in `working_directory` (TERM, COLORTERM and TERM_PROGRAM added to `env`),
  // at 80 by 24; ended with "Couldn't start the shell: …" when it cannot start.
  static TerminalView* new_local(const std::string& working_directory, QString title,
                                 const process::Environment& env = process::Environment::current(),
                                 QObject* parent = nullptr);

  QString title() const { return title_; }
  bool ended() const { return !backend_; }
  QString ended_message() const { return ended_message_; }
  qreal cell_width() const { return cell_width_; }
  terminal::TerminalBackend* backend() const { return backend_.get(); }
  // Output of a shell that runs on another machine: through the grid, then one redraw; nothing
  // once the view ended.
  void feed(std::string_view bytes);
  void set_clipboard(TerminalClipboard clipboard) { clipboard_ = std::move(clipboard); }
  // Puts text a program asked for (OSC 52) on the clipboard, once the user said yes.
  void store_clipboard(const QString& text);

  // ---- the back end ----
  // Sends bytes to the shell; nothing on an ended terminal or for no bytes.
  void write_input(std::string bytes);
  // Nothing when a size is 0 or both equal the stored ones.
  void resize(unsigned columns, unsigned lines, float cell_width_px, unsigned cell_height_px);
  // The grid area was laid out at this size: columns and lines follow it.
  void fit_to_bounds(QSizeF size);
  unsigned columns() const { return columns_; }
  unsigned lines() const { return lines_; }
  // One batch of the back end's events, applied in one update: one redraw.
  void apply_events(std::vector<terminal::TerminalEvent>&& batch);
  // Drops the back end (the shell's side closes) and shows `message` from now on.
  void end_with_message(QString message);
  // Drops the back end without a message: the drawer let the terminal go.
  void shut_down();
  // Starts ending the shell (at quit, before every back end is dropped).
  void hang_up();

  // ---- reading and moving the grid (each holds the terminal's lock for its own duration) ----
  terminal::TerminalModes mode() const;
  bool app_cursor() const { return mode().app_cursor; }
  int display_offset() const;
  std::size_t history_size() const;
  void start_selection(terminal::SelectionType type, terminal::GridPoint point, terminal::Side side);
  void update_selection(terminal::GridPoint point, terminal::Side side);
  void drop_empty_selection();
  std::optional<std::string> selected_text() const;
  std::optional<terminal::ChatSelection> take_selection_for_chat();
  void select_all();
  void scroll_lines(int n);
  void jump_to_latest();
  void scroll_to_bottom();
  void paste_text(const std::string& text);
  void paste_clipboard_item(const std::string& text);
  // The text of a grid line (negative: scrollback), trailing blanks dropped.
  std::string line_text(int line) const;

  // ---- input ----
  // A key press: true when the encoder gave bytes (they went to the shell).
  bool key_down(const terminal::Keystroke& keystroke);
  // Typed text, or text an input method committed. A commit with line breaks is a paste.
  void insert_text(const std::string& text);
  // `at`: the pointer in the grid area's coordinates.
  void mouse_down(QPointF at, int click_count);
  void mouse_move(QPointF at, bool left_held);
  void mouse_up();
  bool selecting() const { return selecting_; }
  // The vertical movement in pixels, up positive; true when the event stops here.
  bool scroll_wheel(QPointF at, float delta_px);
  void copy();
  void paste();
  void add_to_chat();
  // Builds the context menu for a right click at `at` (the grid's coordinates).
  void open_menu(QPointF at);
  Q_INVOKABLE void closeMenu();
  MenuListModel* menu() const { return menu_.get(); }
  QPointF menu_at() const { return menu_at_; }
  qreal menu_x() const { return menu_at_.x(); }
  qreal menu_y() const { return menu_at_.y(); }

  // ---- drawing ----
  GridLayout grid_layout(bool focused) const;
  terminal::TerminalColors colors() const;
  QColor background() const;
  QColor ended_color() const;
  // The cursor's cell in the grid area (where an input method puts its window).
  QRectF cursor_rect() const;
  QObject* palette_object() const { return palette_.object(); }
  void set_palette_object(QObject* object);
  void set_palette(const metal::Palette& palette);
  toolkit::ActionTable* actions() { return &actions_; }

  // ---- focus ----
  // Asks the view's element to take the keys (now, or once it shows).
  void request_focus();
  bool focus_requested() const { return focus_requested_; }
  void focus_taken() { focus_requested_ = false; }

 signals:
  void changed();
  void contentChanged();
  void colorsChanged();
  void menuChanged();
  // The shell ended: emitted once.
  void exited();
  void addToChat(const QString& text);
  // A program asked to put text on the clipboard (OSC 52); nothing is written until
  // `store_clipboard`.
  void clipboardStoreRequested(const QString& text);
  // The left button went down in the grid (the drawer selects the pane).
  void pressed();
  void focusRequested();

 private:
  void init();
  void redraw() { emit contentChanged(); }
  template <typename F>
  auto locked(F fn) const;
  void push_palette();

  std::unique_ptr<terminal::TerminalBackend> backend_;
  std::shared_ptr<terminal::SharedTerminal> terminal_;  // kept while the view lives, for reading
  QString title_;
  QString ended_message_;
  float cell_width_ = 7.2f;
  unsigned columns_ = kTerminalStartColumns, lines_ = kTerminalStartLines;
  float wheel_remainder_ = 0;
  bool exited_ = false;
  bool selecting_ = false;
  bool focus_requested_ = false;
  TerminalClipboard clipboard_ = TerminalClipboard::system();
  metal::PaletteLink palette_;
  toolkit::ActionTable actions_;
  std::unique_ptr<MenuListModel> menu_;
  QPointF menu_at_;
};

}  // namespace qc::ui
