#include "toolkit/app_hooks.h"

#include <vector>

#include <QCoreApplication>
#include <QTimer>

namespace qc::toolkit {
namespace {

std::vector<std::function<void()>>& quit_handlers() {
  static std::vector<std::function<void()>> handlers;
  return handlers;
}

std::function<void()>& quitter() {
  static std::function<void()> fn;
  return fn;
}

bool g_handlers_ran = false;
bool g_quitting = false;
bool g_about_to_quit_hooked = false;

void run_quit_handlers() {
  if (g_handlers_ran) return;
  g_handlers_ran = true;
  const auto handlers = quit_handlers();
  for (const auto& h : handlers) h();
}

void hook_about_to_quit() {
  if (g_about_to_quit_hooked || !QCoreApplication::instance()) return;
  g_about_to_quit_hooked = true;
  // Covers quitting that does not come through quit_application (the last window closing).
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { run_quit_handlers(); });
}

}  // namespace

void on_app_quit(std::function<void()> handler) {
  if (!handler) return;
  quit_handlers().push_back(std::move(handler));
  hook_about_to_quit();
}

void quit_application() {
  g_quitting = true;
  run_quit_handlers();
  if (quitter())
    quitter()();
  else
    QCoreApplication::quit();
}

bool application_quitting() { return g_quitting; }

void set_application_quitter(std::function<void()> fn) { quitter() = std::move(fn); }

void defer(std::function<void()> fn) {
  if (!fn) return;
  if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(0, app, std::move(fn));
}

namespace testing {
void reset_app_quit_state() {
  g_quitting = false;
  g_handlers_ran = false;
}
}  // namespace testing

}  // namespace qc::toolkit
