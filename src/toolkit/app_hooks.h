#pragma once
// Quitting the application: the handlers run when it quits, and the one way to quit. One belongs
// to the application (qc::App); tests make their own.
#include <QMetaObject>
#include <functional>
#include <vector>

class QObject;

namespace qc::toolkit {

class AppHooks {
 public:
  AppHooks() = default;
  ~AppHooks();
  AppHooks(const AppHooks&) = delete;
  AppHooks& operator=(const AppHooks&) = delete;

  // Registers a handler run once, synchronously, before the event loop ends (whichever way the
  // application quits). Handlers run in registration order.
  void on_app_quit(std::function<void()> handler);

  // Quits the application: runs the app-quit handlers (once), then ends the event loop.
  void quit_application();
  // True once quit_application has been called.
  bool application_quitting() const { return quitting_; }

  // Replaces the step that ends the event loop (QCoreApplication::quit by default); for tests.
  void set_application_quitter(std::function<void()> quitter) { quitter_ = std::move(quitter); }

 private:
  void run_quit_handlers();

  std::vector<std::function<void()>> handlers_;
  std::function<void()> quitter_;
  bool handlers_ran_ = false;
  bool quitting_ = false;
  QMetaObject::Connection about_to_quit_;
};

// Runs `fn` on the UI thread after the current event (and so after any action dispatch) is done;
// with a `context`, not at all once the context is gone.
void defer(std::function<void()> fn);
void defer(QObject* context, std::function<void()> fn);

}  // namespace qc::toolkit
