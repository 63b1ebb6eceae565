#include "main/quit.h"
#include "core/report.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include "main/actions.h"
#include "toolkit/action_handler.h"
#include "toolkit/app_hooks.h"
#include "toolkit/root_view.h"

namespace qc {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_settings_mutex;
QuitSettingsReaders g_readers;

std::mutex g_clock_mutex;
QuitClock g_clock;

std::mutex g_press_mutex;
std::optional<Clock::time_point> g_last_quit_press;

std::atomic<bool> g_quit_dialog_open{false};

std::string read_quit_shortcut() {
  std::function<std::string()> reader;
  {
    std::lock_guard lock(g_settings_mutex);
    reader = g_readers.quit_shortcut;
  }
  std::string value = reader ? reader() : std::string("hold");
  if (value != "press" && value != "double") value = "hold";
  return value;
}

bool read_confirm_close() {
  std::function<bool()> reader;
  {
    std::lock_guard lock(g_settings_mutex);
    reader = g_readers.confirm_close;
  }
  return reader ? reader() : true;
}

Clock::time_point now() {
  QuitClock clock;
  {
    std::lock_guard lock(g_clock_mutex);
    clock = g_clock;
  }
  return clock ? clock() : Clock::now();
}

QQuickWindow* active_window() { return qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()); }

QQuickWindow* active_or_first_window() {
  if (QQuickWindow* w = active_window()) return w;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* qw = qobject_cast<QQuickWindow*>(w)) return qw;
  return nullptr;
}

class CloseGuard : public QObject {
 public:
  explicit CloseGuard(QQuickWindow* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("close-guard"));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    // Once the application is going away the window may always close.
    if (!QCoreApplication::instance() || toolkit::application_quitting()) return false;
    if (confirm_quit(window_)) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  QQuickWindow* window_;
};

}  // namespace

void set_quit_settings_readers(QuitSettingsReaders readers) {
  std::lock_guard lock(g_settings_mutex);
  g_readers = std::move(readers);
}

void set_quit_clock(QuitClock clock) {
  std::lock_guard lock(g_clock_mutex);
  g_clock = std::move(clock);
}

const char* quit_hint_text(const std::string& quit_shortcut) {
  return quit_shortcut == "double" ? kQuitHintDouble : kQuitHintHold;
}

void handle_quit() {
  if (read_quit_shortcut() == "press") {
    schedule_request_quit();
    return;
  }
  std::lock_guard lock(g_press_mutex);
  const auto t = now();
  if (g_last_quit_press && t - *g_last_quit_press < kQuitRepeatWindow) {
    // A press that quits leaves the record as it is.
    schedule_request_quit();
    return;
  }
  g_last_quit_press = t;
  if (QQuickWindow* w = active_window()) show_quit_hint(w);
}

void install_quit_handler() {
  static const bool installed = [] {
    toolkit::add_global_action_listener(actions::Quit::kName, [](const toolkit::Action&) { handle_quit(); });
    return true;
  }();
  (void)installed;
}

void show_quit_hint(QQuickWindow* window) {
  toolkit::RootViewBase* root = toolkit::root_view(window);
  if (!root) return;
  root->toasts()->post_message(QString::fromUtf8(quit_hint_text(read_quit_shortcut())));
}

void schedule_request_quit() {
  toolkit::defer([] { request_quit(); });
}

void request_quit() {
  QPointer<QQuickWindow> window = active_or_first_window();
  if (!window) {
    toolkit::quit_application();
    return;
  }
  if (!confirm_quit(window)) toolkit::quit_application();
}

bool quit_dialog_open() { return g_quit_dialog_open.load(); }

QuitDialogTexts quit_dialog() {
  return {QStringLiteral("Quit Quorline Rido?"),
          QStringLiteral("Running agents and terminals stop. Press Enter to quit, or Escape to stay."),
          QStringLiteral("Quit")};
}

bool confirm_quit(QQuickWindow* window) {
  if (!read_confirm_close()) return false;
  toolkit::RootViewBase* root = toolkit::root_view(window);
  if (!root) {
    // Without a root view no dialog can be shown; quitting unasked still saves everything.
    report_line("the window has no root view to ask before quitting");
    return false;
  }
  toolkit::DialogModel* dialog = root->dialog();
  if (g_quit_dialog_open.load() && dialog->is_open()) return true;
  g_quit_dialog_open.store(true);
  const QuitDialogTexts texts = quit_dialog();
  toolkit::DialogContent content;
  content.title = texts.title;
  content.text = texts.text;
  content.confirm_text = texts.confirm;
  content.on_close = [] { g_quit_dialog_open.store(false); };
  content.on_confirm = [] { toolkit::quit_application(); };
  dialog->show(std::move(content));
  return true;
}

void install_close_guard(QQuickWindow* window) {
  if (!window) return;
  // CloseGuard has no meta-object of its own, so findChild<> cannot tell it apart.
  for (QObject* child : window->children())
    if (dynamic_cast<CloseGuard*>(child)) return;
  new CloseGuard(window);
}

namespace testing {
void reset_quit_state() {
  {
    std::lock_guard lock(g_press_mutex);
    g_last_quit_press.reset();
  }
  g_quit_dialog_open.store(false);
}
}  // namespace testing

}  // namespace qc
