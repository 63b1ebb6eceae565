#pragma once

#include <memory>
#include <optional>
#include <string>

class QQuickView;

namespace qc {

class App;
class IconsAhead;

// First of all, before the application object and its threads: the heaps those threads will
// allocate from are made ready (see jobs/free_memory.h).
void warm_start_heaps();

// The start-up sequence, run once on the UI thread after the application object exists.
// Returns false when the main window could not be opened (the reason is on stderr).
bool launch(App& app, const std::optional<std::string>& project_path);

// Fills the new main window: theme, close guard, workspace, root view. `start_icons`, when
// given, is the icon provider's board of the start's icons, kept once the start-up thread shows.
void build_root_view(const std::optional<std::string>& project_path, QQuickView& window, App& app,
                     std::shared_ptr<IconsAhead> start_icons = {});

// The whole program after the command line was read: creates the GUI application on the
// current platform, runs `launch` and the event loop. Returns the process exit status.
int run_application(const std::optional<std::string>& project_path, const char* program_name);

// Prints "failed to open the main window" with `reason` and ends the process with status 1.
[[noreturn]] void fail_main_window(const std::string& reason);

}  // namespace qc
