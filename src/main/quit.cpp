#include "main/quit.h"
#include "core/report.h"

#include <cstdio>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include "actions/actions.h"
#include "toolkit/action.h"
#include "toolkit/app_hooks.h"
#include "toolkit/key_map.h"
#include "toolkit/root_view.h"

namespace qc {
namespace {

QQuickWindow* active_window() { return qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()); }

QQuickWindow* active_or_first_window() {
  if (QQuickWindow* w = active_window()) return w;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* qw = qobject_cast<QQuickWindow*>(w)) return qw;
  return nullptr;
}

class CloseGuard : public QObject {
 public:
  CloseGuard(QQuickWindow* window, Quit& quit) : QObject(window), window_(window), quit_(&quit) {
    setObjectName(QStringLiteral("close-guard"));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    // Once the application is going away the window may always close.
    if (!QCoreApplication::instance() || !quit_ || quit_->application_quitting()) return false;
    if (quit_->confirm_quit(window_)) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  QQuickWindow* window_;
  QPointer<Quit> quit_;
};

}  // namespace

std::string quit_hint_text(const std::string& quit_shortcut, const std::string& shortcut) {
  const std::string keys = shortcut.empty() ? std::string("the quit shortcut") : shortcut;
  return quit_shortcut == "double" ? "Press " + keys + " again to quit."
                                   : "Hold " + keys + ", or press it again, to quit.";
}

QuitDialogTexts quit_dialog(bool agents_working) {
  return {QStringLiteral("Quit Quorline Rido?"),
          agents_working ? QStringLiteral("Running agents and terminals stop. Press Enter to quit, or Escape to stay.")
                         : QStringLiteral("Press Enter to quit, or Escape to stay."),
          QStringLiteral("Quit")};
}

Quit::Quit(toolkit::AppHooks& hooks, const toolkit::KeyMap& keys, QObject* parent)
    : QObject(parent), hooks_(hooks), keys_(keys) {}

void Quit::set_settings(QuitSettings settings) {
  if (settings.quit_shortcut != "press" && settings.quit_shortcut != "double") settings.quit_shortcut = "hold";
  settings_ = std::move(settings);
}

std::chrono::steady_clock::time_point Quit::now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

bool Quit::application_quitting() const { return hooks_.application_quitting(); }

void Quit::handle_quit() {
  if (settings_.quit_shortcut == "press") {
    schedule_request_quit();
    return;
  }
  const auto t = now();
  if (last_press_ && t - *last_press_ < kQuitRepeatWindow) {
    // A press that quits leaves the record as it is.
    schedule_request_quit();
    return;
  }
  last_press_ = t;
  if (QQuickWindow* w = active_window()) show_quit_hint(w);
}

void Quit::install_quit_handler(toolkit::ActionRegistry& registry) {
  if (handler_installed_) return;
  handler_installed_ = true;
  QPointer<Quit> self(this);
  registry.add_global_listener<actions::Quit>([self](const toolkit::Action&) {
    if (self) self->handle_quit();
  });
}

void Quit::show_quit_hint(QQuickWindow* window) {
  toolkit::RootViewBase* root = toolkit::root_view(window);
  if (!root) return;
  const std::string hint = quit_hint_text(settings_.quit_shortcut, keys_.shortcut_label<actions::Quit>());
  toolkit::Toast toast;
  toast.message = QString::fromStdString(hint);
  // Gone when a second press would no longer quit, so it never promises what will not happen.
  toast.lifetime_ms = kQuitHintLifetimeMs;
  root->toasts()->post(std::move(toast));
}

void Quit::schedule_request_quit() {
  toolkit::defer(this, [this] { request_quit(); });
}

void Quit::request_quit() {
  QPointer<QQuickWindow> window = active_or_first_window();
  if (!window) {
    hooks_.quit_application();
    return;
  }
  if (!confirm_quit(window)) hooks_.quit_application();
}

bool Quit::confirm_quit(QQuickWindow* window) {
  if (!settings_.confirm_close) return false;
  toolkit::RootViewBase* root = toolkit::root_view(window);
  if (!root) {
    // Without a root view no dialog can be shown; quitting unasked still saves everything.
    report_line("the window has no root view to ask before quitting");
    return false;
  }
  toolkit::DialogModel* dialog = root->dialog();
  if (dialog_open_ && dialog->is_open()) return true;
  dialog_open_ = true;
  const QuitDialogTexts texts = quit_dialog(agents_working_ && agents_working_());
  toolkit::DialogContent content;
  content.title = texts.title;
  content.text = texts.text;
  content.confirm_text = texts.confirm;
  QPointer<Quit> self(this);
  content.on_close = [self] {
    if (self) self->dialog_open_ = false;
  };
  content.on_confirm = [self] {
    if (self) self->hooks_.quit_application();
  };
  dialog->show(std::move(content));
  return true;
}

void Quit::install_close_guard(QQuickWindow* window) {
  if (!window) return;
  // CloseGuard has no meta-object of its own, so findChild<> cannot tell it apart.
  for (QObject* child : window->children())
    if (dynamic_cast<CloseGuard*>(child)) return;
  new CloseGuard(window, *this);
}

}  // namespace qc
