#include "ui/terminal/terminal_view.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>

#include <cmath>
#include <limits>

#include "actions/actions.h"
#include "terminal/pty_backend.h"
#include "terminal/terminal_input.h"
#include "ui/terminal/terminal_palette.h"
#include "ui/themes/palette.h"
#include "ui/workspace/menu_list_model.h"

namespace qc::ui {

using terminal::TerminalEvent;

namespace {

constexpr float kFallbackCellWidth = 7.2f;

// The menu's entries carry their own names as the action's text.
constexpr const char* kAddToChat = "add-to-chat";
constexpr const char* kCopy = "copy";
constexpr const char* kPaste = "paste";
constexpr const char* kSelectAll = "select-all";
constexpr const char* kJumpToLatest = "jump-to-latest";

unsigned saturating_floor(double v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(std::floor(v));
}

MenuEntry menu_item(const char* label, const char* name, bool enabled) {
  MenuEntry e;
  e.label = label;
  e.enabled = enabled;
  e.action.text = name;
  return e;
}

}  // namespace

float terminal_cell_width() {
  static const float width = [] {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kFallbackCellWidth;
    QFont font(QStringLiteral("Geist Mono"));
    font.setPixelSize(12);
    if (QFontInfo(font).family() != QStringLiteral("Geist Mono")) return kFallbackCellWidth;
    const qreal w = QFontMetricsF(font).horizontalAdvance(QLatin1Char('m'));
    return w > 0 ? static_cast<float>(w) : kFallbackCellWidth;
  }();
  return width;
}

std::optional<std::string> terminal_chat_reference(const std::string& title, std::size_t first, std::size_t last,
                                                   std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  const auto is_break = [](char c) { return c == '\n' || c == '\r'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && is_break(text[begin])) ++begin;
  while (end > begin && is_break(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  if (text.empty()) return std::nullopt;
  const std::string label =
      first == last ? "line " + std::to_string(first) : "lines " + std::to_string(first) + "-" + std::to_string(last);
  return title + " " + label + ":\n```\n" + text + "\n```\n";
}

TerminalClipboard TerminalClipboard::system() {
  TerminalClipboard c;
  c.write = [](const QString& text) {
    if (QClipboard* board = QGuiApplication::clipboard()) board->setText(text);
  };
  c.read = []() -> std::optional<QString> {
    QClipboard* board = QGuiApplication::clipboard();
    if (!board) return std::nullopt;
    const QString text = board->text();
    if (text.isNull()) return std::nullopt;
    return text;
  };
  return c;
}

// ---- making ----

TerminalView::TerminalView(std::unique_ptr<terminal::TerminalBackend> backend, QString title, QObject* parent)
    : QObject(parent), backend_(std::move(backend)), title_(std::move(title)),
      palette_(this, [this] { push_palette(); }) {
  if (backend_) terminal_ = backend_->terminal();
  init();
}

TerminalView::TerminalView(QString ended_message, QString title, QObject* parent)
    : QObject(parent), title_(std::move(title)), ended_message_(std::move(ended_message)),
      palette_(this, [this] { push_palette(); }) {
  init();
}

TerminalView::~TerminalView() = default;

void TerminalView::init() {
  QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
  QQmlEngine::setObjectOwnership(&actions_, QQmlEngine::CppOwnership);
  cell_width_ = terminal_cell_width();
  actions_.on<actions::TerminalCopy>([this] { copy(); });
  actions_.on<actions::TerminalPaste>([this] { paste(); });
  if (terminal_) {
    std::lock_guard lock(terminal_->mu);
    columns_ = static_cast<unsigned>(terminal_->core.columns());
    lines_ = static_cast<unsigned>(terminal_->core.lines());
  }
  push_palette();
}

TerminalView* TerminalView::new_local(const std::string& working_directory, QString title,
                                      const process::Environment& env, QObject* parent) {
  // The pump: the back end hands each batch to the view on this thread, while the view lives.
  auto target = std::make_shared<QPointer<TerminalView>>();
  auto spawned = terminal::PtyBackend::spawn(
      terminal::pty_options(working_directory, env),
      terminal::window_size(kTerminalStartColumns, kTerminalStartLines, terminal_cell_width(),
                            static_cast<unsigned>(kTerminalLineHeight)),
      [target](std::vector<TerminalEvent>&& batch) {
        if (*target) (*target)->apply_events(std::move(batch));
      });
  if (!spawned)
    return new TerminalView(QString::fromStdString(terminal::start_failure_message(spawned.error())),
                            std::move(title), parent);
  auto* view = new TerminalView(std::unique_ptr<terminal::TerminalBackend>(std::move(*spawned)), std::move(title),
                                parent);
  *target = view;
  return view;
}

template <typename F>
auto TerminalView::locked(F fn) const {
  std::lock_guard lock(terminal_->mu);
  return fn(terminal_->core);
}

// ---- the back end ----

void TerminalView::write_input(std::string bytes) {
  if (bytes.empty() || !backend_) return;
  backend_->write(std::move(bytes));
}

void TerminalView::resize(unsigned columns, unsigned lines, float cell_width_px, unsigned cell_height_px) {
  if (!backend_ || columns == 0 || lines == 0 || (columns == columns_ && lines == lines_)) return;
  columns_ = columns;
  lines_ = lines;
  backend_->resize(terminal::window_size(columns, lines, cell_width_px, cell_height_px));
}

void TerminalView::fit_to_bounds(QSizeF size) {
  if (!backend_) return;
  const unsigned columns = std::max(2u, saturating_floor(size.width() / cell_width_));
  const unsigned lines = std::max(1u, saturating_floor(size.height() / kTerminalLineHeight));
  if (columns == columns_ && lines == lines_) return;
  resize(columns, lines, cell_width_, static_cast<unsigned>(kTerminalLineHeight));
  redraw();
}

void TerminalView::feed(std::string_view bytes) {
  if (!backend_ || bytes.empty()) return;
  apply_events(backend_->feed(bytes));
}

void TerminalView::apply_events(std::vector<TerminalEvent>&& batch) {
  if (!backend_) return;
  for (TerminalEvent& e : batch) {
    switch (e.kind) {
      case TerminalEvent::Kind::ClipboardStore:
        // Never silently: any program's output, a file printed or a commit message shown, can
        // carry one.
        emit clipboardStoreRequested(QString::fromStdString(e.text));
        break;
      case TerminalEvent::Kind::Exited:
        if (!exited_) {
          exited_ = true;
          emit exited();
        }
        break;
      case TerminalEvent::Kind::Wakeup:
      case TerminalEvent::Kind::Bell:
        break;
    }
    if (!backend_) return;  // a listener let the terminal go
  }
  redraw();
}

void TerminalView::store_clipboard(const QString& text) {
  if (clipboard_.write) clipboard_.write(text);
}

void TerminalView::end_with_message(QString message) {
  backend_.reset();
  ended_message_ = std::move(message);
  selecting_ = false;
  closeMenu();
  emit changed();
  redraw();
}

void TerminalView::shut_down() {
  if (!backend_) return;
  backend_.reset();
  closeMenu();
  emit changed();
}

void TerminalView::hang_up() {
  if (backend_) backend_->hang_up();
}

// ---- the grid ----

terminal::TerminalModes TerminalView::mode() const {
  if (!terminal_) return {};
  return locked([](const terminal::TerminalCore& c) { return c.modes(); });
}

int TerminalView::display_offset() const {
  if (!terminal_) return 0;
  return locked([](const terminal::TerminalCore& c) { return c.display_offset(); });
}

std::size_t TerminalView::history_size() const {
  if (!terminal_) return 0;
  return locked([](const terminal::TerminalCore& c) { return c.history_size(); });
}

std::string TerminalView::line_text(int line) const {
  if (!terminal_) return {};
  return locked([line](const terminal::TerminalCore& c) { return c.line_text(line); });
}

void TerminalView::start_selection(terminal::SelectionType type, terminal::GridPoint point, terminal::Side side) {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.start_selection(type, point, side);
}

void TerminalView::update_selection(terminal::GridPoint point, terminal::Side side) {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.update_selection(point, side);
}

void TerminalView::drop_empty_selection() {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.drop_empty_selection();
}

std::optional<std::string> TerminalView::selected_text() const {
  if (!terminal_) return std::nullopt;
  return locked([](const terminal::TerminalCore& c) { return c.selected_text(); });
}

std::optional<terminal::ChatSelection> TerminalView::take_selection_for_chat() {
  if (!terminal_) return std::nullopt;
  std::lock_guard lock(terminal_->mu);
  return terminal_->core.take_selection_for_chat();
}

void TerminalView::select_all() {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.select_all();
}

void TerminalView::scroll_lines(int n) {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.scroll_lines(n);
}

void TerminalView::jump_to_latest() {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.jump_to_latest();
}

void TerminalView::scroll_to_bottom() {
  if (!terminal_) return;
  std::lock_guard lock(terminal_->mu);
  terminal_->core.scroll_to_bottom();
}

void TerminalView::paste_text(const std::string& text) { write_input(terminal::paste_bytes(text, mode().bracketed_paste)); }

void TerminalView::paste_clipboard_item(const std::string& text) {
  scroll_to_bottom();
  paste_text(text);
}

// ---- input ----

bool TerminalView::key_down(const terminal::Keystroke& keystroke) {
  if (!backend_) return false;
  auto bytes = terminal::encode_keystroke(keystroke, app_cursor());
  if (!bytes) return false;
  scroll_to_bottom();
  write_input(std::move(*bytes));
  redraw();
  return true;
}

void TerminalView::insert_text(const std::string& text) {
  if (text.empty() || !backend_) return;
  if (text.find_first_of("\r\n") != std::string::npos) {
    // Several lines at once come from a clipboard or an input method, never from typing: a shell
    // that asked for bracketed paste must not run them line by line.
    paste_clipboard_item(text);
  } else {
    scroll_to_bottom();
    write_input(text);
  }
  redraw();
}

void TerminalView::mouse_down(QPointF at, int click_count) {
  emit pressed();
  if (!backend_) return;
  const auto type = click_count <= 1   ? terminal::SelectionType::Simple
                    : click_count == 2 ? terminal::SelectionType::Semantic
                                       : terminal::SelectionType::Lines;
  const auto m = terminal::map_mouse(static_cast<float>(at.x()), static_cast<float>(at.y()), cell_width_,
                                     static_cast<int>(columns_), static_cast<int>(lines_), display_offset());
  start_selection(type, m.point, m.side);
  selecting_ = true;
  redraw();
}

void TerminalView::mouse_move(QPointF at, bool left_held) {
  if (!selecting_ || !left_held || !backend_) return;
  const auto m = terminal::map_mouse(static_cast<float>(at.x()), static_cast<float>(at.y()), cell_width_,
                                     static_cast<int>(columns_), static_cast<int>(lines_), display_offset());
  update_selection(m.point, m.side);
  redraw();
}

void TerminalView::mouse_up() {
  selecting_ = false;
  if (backend_) drop_empty_selection();
  redraw();
}

bool TerminalView::scroll_wheel(QPointF at, float delta_px) {
  if (!backend_) return false;
  const terminal::TerminalModes modes = mode();
  const auto m = terminal::map_mouse(static_cast<float>(at.x()), static_cast<float>(at.y()), cell_width_,
                                     static_cast<int>(columns_), static_cast<int>(lines_), display_offset());
  const auto outcome = terminal::wheel_outcome(delta_px, wheel_remainder_, modes, m, static_cast<int>(lines_));
  switch (outcome.kind) {
    case terminal::WheelOutcome::Kind::Nothing:
      break;
    case terminal::WheelOutcome::Kind::Scroll:
      scroll_lines(outcome.lines);
      redraw();
      break;
    case terminal::WheelOutcome::Kind::Write:
      write_input(outcome.bytes);
      break;
  }
  return outcome.consumed;
}

void TerminalView::copy() {
  if (!backend_) return;
  const auto text = selected_text();
  if (text && !text->empty() && clipboard_.write) clipboard_.write(QString::fromStdString(*text));
}

void TerminalView::paste() {
  const auto text = clipboard_.read ? clipboard_.read() : std::nullopt;
  if (!text || !backend_) return;
  jump_to_latest();
  paste_text(text->toStdString());
  redraw();
}

void TerminalView::add_to_chat() {
  if (!backend_) return;
  auto taken = take_selection_for_chat();
  redraw();
  if (!taken) return;
  if (auto reference =
          terminal_chat_reference(title_.toStdString(), taken->first_line, taken->last_line, std::move(taken->text)))
    emit addToChat(QString::fromStdString(*reference));
}

void TerminalView::open_menu(QPointF at) {
  const auto text = backend_ ? selected_text() : std::nullopt;
  const bool has_text = text && !text->empty();
  Menu menu;
  menu.min_width = 160;
  menu.entries = {menu_item("Add to chat", kAddToChat, has_text), menu_item("Copy", kCopy, has_text),
                  menu_item("Paste", kPaste, true), menu_item("Select all", kSelectAll, true),
                  menu_item("Jump to latest", kJumpToLatest, true)};
  QPointer<TerminalView> self(this);
  menu_ = std::make_unique<MenuListModel>(std::move(menu), [self](const MenuAction& action) {
    if (!self || !action.text) return;
    const std::string& name = *action.text;
    if (name == kAddToChat) self->add_to_chat();
    if (name == kCopy) self->copy();
    if (name == kPaste) self->paste();
    if (name == kSelectAll && !self->ended()) {
      self->select_all();
      self->redraw();
    }
    if (name == kJumpToLatest && !self->ended()) {
      self->jump_to_latest();
      self->redraw();
    }
  });
  QQmlEngine::setObjectOwnership(menu_.get(), QQmlEngine::CppOwnership);
  connect(menu_.get(), &MenuListModel::closed, this, &TerminalView::closeMenu, Qt::QueuedConnection);
  menu_at_ = at;
  emit menuChanged();
}

void TerminalView::closeMenu() {
  if (!menu_) return;
  // QML may still be inside the menu's handler: it goes once that is done.
  menu_.release()->deleteLater();
  emit menuChanged();
}


// ---- drawing ----

terminal::TerminalColors TerminalView::colors() const {
  const terminal::TerminalPalette p = terminal_palette(palette_.palette());
  if (!terminal_) return terminal::terminal_colors(p);
  return locked([&p](const terminal::TerminalCore& c) { return terminal::terminal_colors(p, c.overrides()); });
}

GridLayout TerminalView::grid_layout(bool focused) const {
  if (!terminal_ || !backend_) return {};
  const terminal::TerminalPalette p = terminal_palette(palette_.palette());
  return locked([&](const terminal::TerminalCore& c) {
    return layout_terminal_grid(c, focused, terminal::terminal_colors(p, c.overrides()), p);
  });
}

QColor TerminalView::background() const { return terminal_qcolor(colors().background); }

QColor TerminalView::ended_color() const { return ended_message_color(palette_.palette()); }

QRectF TerminalView::cursor_rect() const {
  if (!terminal_) return {};
  return locked([this](const terminal::TerminalCore& c) {
    const auto cursor = c.cursor();
    return QRectF(cursor.column * cell_width_, (cursor.line + c.display_offset()) * kTerminalLineHeight, cell_width_,
                  kTerminalLineHeight);
  });
}

void TerminalView::set_palette_object(QObject* object) {
  if (palette_.set_object(object)) emit colorsChanged();
}

void TerminalView::set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }

void TerminalView::push_palette() {
  // Colour queries are answered in the active palette's colours.
  if (terminal_) {
    std::lock_guard lock(terminal_->mu);
    terminal_->core.set_palette(terminal_palette(palette_.palette()));
  }
  emit colorsChanged();
  redraw();
}

// ---- focus ----

void TerminalView::request_focus() {
  focus_requested_ = true;
  emit focusRequested();
}

}  // namespace qc::ui
