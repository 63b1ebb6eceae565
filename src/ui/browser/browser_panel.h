#pragma once
// The browser panel of one thread: the page its agent drives in session "quorline-<thread id>",
// shown live beside the chat. It owns the session's stream, applies its events in batches (the
// state machine: tool missing, starting, no page, live), keeps the newest frame, runs the
// toolbar's and the address field's commands, keeps the page's size equal to the viewport's, and
// turns the viewport's pointer and key input into the page's input events.

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/browser_stream.h"
#include "browser/input_events.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::ui {

enum class BrowserStatus : std::uint8_t { ToolMissing, Starting, NoPage, Live };

struct BrowserPanelServices {
  using Clock = std::chrono::steady_clock;
  jobs::Jobs* jobs = nullptr;
  // Where the stream looks (the tool, the socket folder); the environment's by default.
  std::function<browser::StreamConfig()> stream_config = [] { return browser::StreamConfig::from_environment(); };
  std::function<void(const QString&)> copy_text;  // the clipboard's writer
  std::function<QString()> clipboard_text;        // its reader (a paste)
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  int viewport_wait_ms = 400;  // how long a size must stay before the page takes it
};

// The command the install hint shows and copies.
inline constexpr const char* kInstallCommand = "npm install -g agent-browser && agent-browser install";

class BrowserPanel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(BrowserPanelModel)  // the view is BrowserPanel.qml
  QML_UNCREATABLE("made by the browser feature")
  // Which notice stands where the page would: "missing", "starting", "no-page", or "" while
  // frames come (a live page before its first frame still reads "starting").
  Q_PROPERTY(QString notice READ notice NOTIFY changed)
  Q_PROPERTY(bool navigationEnabled READ navigation_enabled NOTIFY changed)
  Q_PROPERTY(QString errorText READ error_text NOTIFY changed)
  Q_PROPERTY(bool agentLit READ agent_lit NOTIFY changed)
  Q_PROPERTY(bool hasFrame READ has_frame NOTIFY changed)
  // The address field's text, as the panel last set it (the typed text is the field's own).
  Q_PROPERTY(QString address READ address NOTIFY addressChanged)
  Q_PROPERTY(qreal panelWidth READ panel_width NOTIFY panelWidthChanged)
  Q_PROPERTY(QString closeTooltip READ close_tooltip NOTIFY changed)
  Q_PROPERTY(QString installCommand READ install_command CONSTANT)

 public:
  using Clock = BrowserPanelServices::Clock;
  BrowserPanel(std::string thread_id, BrowserPanelServices services, QObject* parent = nullptr);
  ~BrowserPanel() override;

  const std::string& session_name() const { return session_name_; }
  browser::BrowserSession& session() { return *session_; }
  BrowserStatus status() const { return status_; }
  QString notice() const;
  bool navigation_enabled() const { return status_ == BrowserStatus::Live; }
  QString error_text() const { return error_ ? QString::fromStdString(*error_) : QString(); }
  const std::optional<std::string>& error() const { return error_; }
  bool agent_lit() const;
  bool has_frame() const { return frame_.has_value(); }
  const std::optional<browser::StreamFrame>& frame() const { return frame_; }
  QString address() const { return address_; }
  qreal panel_width() const { return width_ ? width_() : 420; }
  QString close_tooltip() const { return close_tooltip_ ? close_tooltip_() : QStringLiteral("Close browser"); }
  QString install_command() const { return QString::fromLatin1(kInstallCommand); }
  bool active() const { return active_; }
  const QRectF& viewport_bounds() const { return viewport_bounds_; }
  const std::optional<std::pair<std::uint32_t, std::uint32_t>>& last_viewport() const { return last_viewport_; }
  bool viewport_wait_pending() const { return viewport_task_.isActive(); }

  // The feature's wiring: the shared width, the close button's tooltip.
  void set_width_source(std::function<qreal()> width) { width_ = std::move(width); }
  // The frame was laid out again: the width is read anew.
  void refresh_width() {
    if (panel_width() != shown_width_) {
      shown_width_ = panel_width();
      emit panelWidthChanged();
    }
  }
  void set_close_tooltip(std::function<QString()> tooltip) { close_tooltip_ = std::move(tooltip); }

  // Whether the workspace shows this panel now; the stream holds a connection only then.
  void set_active(bool active);
  // The session's events, in one batch (the pump calls it; tests do too).
  void apply_events(std::vector<browser::BrowserEvent>&& batch);

  Q_INVOKABLE void back();
  Q_INVOKABLE void forward();
  Q_INVOKABLE void reload();
  Q_INVOKABLE void close() { emit closeRequested(); }
  // "Check again": a new session, which looks for the tool again.
  Q_INVOKABLE void restart();
  Q_INVOKABLE void copyInstallCommand();
  // Enter in the address field: the completed address opens and the keys go to the page.
  Q_INVOKABLE void submit_address(const QString& typed);
  // The field's focus and the user's typing in it: the page's address replaces its text unless
  // the user typed there since it took the focus.
  Q_INVOKABLE void setAddressFocused(bool focused) {
    address_focused_ = focused;
    address_typed_ = false;
  }
  Q_INVOKABLE void addressEdited() { address_typed_ = address_focused_; }
  // The resize handle dragged to a window position, the panel's right edge being at `right`.
  Q_INVOKABLE void dragResize(qreal pointer_x, qreal right);

  // ---- the viewport ----
  // Its bounds in window coordinates and the window's scale, as laid out.
  void on_viewport_bounds(const QRectF& bounds, qreal scale);
  // Sends the viewport's size to the page once it stayed for the wait, when shown and live.
  void sync_viewport();
  browser::PointerGeometry pointer_geometry() const;
  void viewport_mouse_down(browser::MouseButtonName button, std::uint32_t clicks, std::uint8_t modifiers, QPointF at);
  void viewport_mouse_up(browser::MouseButtonName button, std::uint32_t clicks, std::uint8_t modifiers, QPointF at);
  void viewport_mouse_move(browser::MouseButtonName held, std::uint8_t modifiers, QPointF at);
  void viewport_scroll(QPointF at, QPointF delta, bool in_lines, std::uint8_t modifiers);
  // A key press or release; Control+V pastes the clipboard's text instead.
  void viewport_key(const std::string& name, const std::optional<std::string>& typed, std::uint8_t modifiers,
                    bool down);

 signals:
  void changed();
  void addressChanged();
  // The close button: the workspace stops showing the panel.
  void closeRequested();
  // The viewport takes the keys (after an address was submitted).
  void viewportFocusRequested();
  // The shared width changed by a drag (the feature stores it).
  void widthDragged(qreal width);
  void panelWidthChanged();

 private:
  void start_browser();
  void send_mouse(browser::MouseEventType type, browser::MouseButtonName button, std::uint32_t clicks,
                  std::uint8_t modifiers, QPointF at);
  void send(std::string json);
  std::pair<std::uint32_t, std::uint32_t> rounded_viewport() const;

  std::string session_name_;
  BrowserPanelServices services_;
  std::unique_ptr<browser::EventReceiver> pump_;
  std::unique_ptr<browser::BrowserSession> session_;
  BrowserStatus status_ = BrowserStatus::Starting;
  std::optional<std::string> error_;
  std::optional<Clock::time_point> agent_seen_at_;
  QTimer agent_timer_;
  QTimer viewport_task_;
  std::pair<std::uint32_t, std::uint32_t> viewport_pending_;
  qreal viewport_scale_ = 1;
  float pending_scale_ = 1;
  std::optional<browser::StreamFrame> frame_;
  QRectF viewport_bounds_;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> last_viewport_;
  bool active_ = false;
  QString address_;
  bool address_focused_ = false;
  bool address_typed_ = false;
  // The field took an address since the page's address was last asked for.
  bool address_newer_ = false;
  std::function<qreal()> width_;
  qreal shown_width_ = -1;
  std::function<QString()> close_tooltip_;
};

// The key name a Qt key event gives ("a", "enter", "up", "f5"; the typed text for the others).
std::string browser_key_name(int qt_key, const QString& text);
// Qt's modifiers as the page's bits.
std::uint8_t browser_modifiers(Qt::KeyboardModifiers modifiers);
browser::MouseButtonName browser_button(Qt::MouseButton button);
browser::MouseButtonName browser_held_button(Qt::MouseButtons buttons);

}  // namespace qc::ui
