#pragma once
// Application-wide hooks: the handlers run when the application quits, and the one way to quit.
#include <functional>

namespace qc::toolkit {

// Registers a handler run once, synchronously, before the event loop ends (whichever way the
// application quits). Handlers run in registration order.
void on_app_quit(std::function<void()> handler);

// Quits the application: runs the app-quit handlers (once per process), then ends the event loop.
void quit_application();
// True once quit_application has been called.
bool application_quitting();

// Replaces the step that ends the event loop (QCoreApplication::quit by default); for tests.
void set_application_quitter(std::function<void()> quitter);

// Runs `fn` on the UI thread after the current event (and so after any action dispatch) is done.
void defer(std::function<void()> fn);

namespace testing {
// Forgets that the application quit, so one test process can quit many times.
void reset_app_quit_state();
}  // namespace testing

}  // namespace qc::toolkit
