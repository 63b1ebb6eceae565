#pragma once
// Deciding when the program ends: the Quit action with its press/hold/double shortcut, the close
// button, and the confirmation dialog in front of both.
#include <chrono>
#include <functional>
#include <string>

#include <QString>

class QQuickWindow;

namespace qc {

// A Quit press quits when less than this has passed since the last press that did not quit.
inline constexpr std::chrono::milliseconds kQuitRepeatWindow{1200};

inline constexpr const char* kQuitHintDouble = "Press Ctrl+Q again to quit.";
inline constexpr const char* kQuitHintHold = "Hold Ctrl+Q, or press it again, to quit.";

// The settings this reads at every press; the settings store is wired in at start-up.
struct QuitSettingsReaders {
  std::function<std::string()> quit_shortcut;  // "press", "hold" or "double"
  std::function<bool()> confirm_close;
};
// Readers left empty give the defaults ("hold", and confirm_close on).
void set_quit_settings_readers(QuitSettingsReaders readers);

using QuitClock = std::function<std::chrono::steady_clock::time_point()>;
// Replaces the monotonic clock (for tests); an empty function restores it.
void set_quit_clock(QuitClock clock);

// The application-wide listener of quorline_code::Quit.
void handle_quit();
// Registers handle_quit as that listener; later calls do nothing.
void install_quit_handler();

// Posts the hint for the current quit_shortcut as a toast in the window's root view.
void show_quit_hint(QQuickWindow* window);
// The hint for a quit_shortcut value.
const char* quit_hint_text(const std::string& quit_shortcut);

// Runs request_quit on the UI thread once the current action dispatch has finished.
void schedule_request_quit();
// Asks the active window (else the first window) to confirm; quits when there is none or when it
// answers no.
void request_quit();

// With confirm_close on, opens the quit dialog in the window (never a second one) and answers
// true; with it off answers false.
bool confirm_quit(QQuickWindow* window);
// The process-wide mark that the quit dialog is open.
bool quit_dialog_open();

struct QuitDialogTexts {
  QString title;
  QString text;
  QString confirm;
};
QuitDialogTexts quit_dialog();

// The window's close check: the window stays open when confirm_quit answered true.
void install_close_guard(QQuickWindow* window);

namespace testing {
// Forgets the recorded press and the dialog mark between tests.
void reset_quit_state();
}  // namespace testing

}  // namespace qc
