#include "main/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

#include "toolkit/app_hooks.h"

namespace qc {
namespace {

int g_quit_signal_pipe[2] = {-1, -1};

// Only async-signal-safe calls here: the UI thread does the rest.
void on_quit_signal(int signo) {
  const int saved = errno;
  const char byte = static_cast<char>(signo);
  [[maybe_unused]] auto n = ::write(g_quit_signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void install_quit_signals(toolkit::AppHooks& hooks, QObject* parent) {
  if (g_quit_signal_pipe[0] >= 0) return;
  if (::pipe2(g_quit_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_quit_signal_pipe[0], QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, parent, [&hooks] {
    char bytes[16];
    while (::read(g_quit_signal_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!hooks.application_quitting()) hooks.quit_application();
  });
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace qc
