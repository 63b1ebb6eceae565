#pragma once
// Deciding when the program ends: the Quit action with its press/hold/double shortcut, the close
// button, and the confirmation dialog in front of both.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

class QQuickWindow;

namespace qc {

namespace toolkit {
class ActionRegistry;
class AppHooks;
class KeyMap;
}  // namespace toolkit

// A Quit press quits when less than this has passed since the last press that did not quit.
inline constexpr std::chrono::milliseconds kQuitRepeatWindow{1200};

// The settings quitting follows; kept up to date from the settings service (link_quit_settings).
struct QuitSettings {
  std::string quit_shortcut = "hold";  // "press", "hold" or "double"; anything else is "hold"
  bool confirm_close = true;
};

using QuitClock = std::function<std::chrono::steady_clock::time_point()>;

// The hint for a quit_shortcut value, naming the Quit shortcut by its label ("Ctrl+Q").
std::string quit_hint_text(const std::string& quit_shortcut, const std::string& shortcut);

struct QuitDialogTexts {
  QString title;
  QString text;
  QString confirm;
};
// The dialog's texts; it names the running agents only when some agent is at work.
QuitDialogTexts quit_dialog(bool agents_working);

// A quit hint lives as long as a second press would still quit.
inline constexpr int kQuitHintLifetimeMs = static_cast<int>(kQuitRepeatWindow.count());

// The application's quitting, owned by qc::App; everything runs on the UI thread.
class Quit : public QObject {
 public:
  // Quits through `hooks` and names the Quit shortcut as `keys` bind it; both must outlive this.
  Quit(toolkit::AppHooks& hooks, const toolkit::KeyMap& keys, QObject* parent = nullptr);

  void set_settings(QuitSettings settings);
  const QuitSettings& settings() const { return settings_; }
  // Replaces the monotonic clock (for tests); an empty function restores it.
  void set_clock(QuitClock clock) { clock_ = std::move(clock); }
  // Answers whether some agent is working, asked each time the quit dialog opens; none is
  // working while it is unset.
  void set_agents_working(std::function<bool()> working) { agents_working_ = std::move(working); }

  // The application-wide listener of the Quit action.
  void handle_quit();
  // Registers handle_quit as that listener in `registry`; later calls do nothing.
  void install_quit_handler(toolkit::ActionRegistry& registry);

  // Posts the hint for the current quit_shortcut as a toast in the window's root view.
  void show_quit_hint(QQuickWindow* window);

  // Runs request_quit on the UI thread once the current action dispatch has finished.
  void schedule_request_quit();
  // Asks the active window (else the first window) to confirm; quits when there is none or
  // when it answers no.
  void request_quit();

  // With confirm_close on, opens the quit dialog in the window (never a second one) and
  // answers true; with it off answers false.
  bool confirm_quit(QQuickWindow* window);
  // Whether the quit dialog is open.
  bool quit_dialog_open() const { return dialog_open_; }

  // The window's close check: the window stays open when confirm_quit answered true.
  void install_close_guard(QQuickWindow* window);

  // Whether the application is going away (the close guard lets every window close then).
  bool application_quitting() const;

 private:
  std::chrono::steady_clock::time_point now() const;

  toolkit::AppHooks& hooks_;
  const toolkit::KeyMap& keys_;
  QuitSettings settings_;
  QuitClock clock_;
  std::function<bool()> agents_working_;
  std::optional<std::chrono::steady_clock::time_point> last_press_;
  bool dialog_open_ = false;
  bool handler_installed_ = false;
};

}  // namespace qc
