#pragma once
// A logout (SIGHUP) or a plain `kill` (SIGTERM) ends the program the way Quit does: the quit
// handlers save everything first.

#include <QObject>

namespace qc {

namespace toolkit {
class AppHooks;
}

// From now on SIGTERM and SIGHUP quit through `hooks` on the UI thread; `parent` owns the watch.
// Only the first call installs anything.
void install_quit_signals(toolkit::AppHooks& hooks, QObject* parent);

}  // namespace qc
