#include "toolkit/app_hooks.h"

#include <QCoreApplication>
#include <QTimer>

namespace qc::toolkit {

AppHooks::~AppHooks() { QObject::disconnect(about_to_quit_); }

void AppHooks::run_quit_handlers() {
  if (handlers_ran_) return;
  handlers_ran_ = true;
  const auto handlers = handlers_;
  for (const auto& h : handlers) h();
}

void AppHooks::on_app_quit(std::function<void()> handler) {
  if (!handler) return;
  handlers_.push_back(std::move(handler));
  if (!about_to_quit_ && QCoreApplication::instance())
    // Covers quitting that does not come through quit_application (the last window closing).
    about_to_quit_ =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { run_quit_handlers(); });
}

void AppHooks::quit_application() {
  quitting_ = true;
  run_quit_handlers();
  if (quitter_)
    quitter_();
  else
    QCoreApplication::quit();
}

void defer(std::function<void()> fn) { defer(QCoreApplication::instance(), std::move(fn)); }

void defer(QObject* context, std::function<void()> fn) {
  if (!fn || !context || !QCoreApplication::instance()) return;
  QTimer::singleShot(0, context, std::move(fn));
}

}  // namespace qc::toolkit
