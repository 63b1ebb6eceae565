#pragma once
// The commands of the palette's rows: each captures what it needs when its row is built (a
// project index, a thread's key, a theme, an appearance, a settings section, a project source)
// and acts through the workspace's own operations when the row is chosen.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/settings_enums.h"
#include "records/project_source.h"
#include "ui/palette/palette_item.h"
#include "ui/palette/palette_services.h"

namespace qc {
class Session;
}

namespace qc::palette {

PaletteRun new_thread_in_project(std::size_t project);
PaletteRun new_thread_without_project();
// Copies the thread's pull-request link ("PR link copied"), else its id ("Thread ID copied").
PaletteRun copy_thread_reference(std::uint64_t thread);
PaletteRun restart_agent_session(std::uint64_t thread);
PaletteRun select_theme(std::size_t theme_index);
PaletteRun set_appearance(ThemeMode mode);
PaletteRun focus_thread(std::uint64_t thread);
PaletteRun add_project(std::optional<std::string> environment, ProjectSource source);

// Shows the toast through the host's services, else the workspace's.
void show_toast(const Workspace& workspace, const PaletteServices& services, WorkspaceToast toast);

// The same steps for callers outside the palette (the frame's key actions).
void copy_thread_reference(Workspace& workspace, const PaletteServices& services, const Session& session);
// The next appearance after the current one (light, dark, system, light …), with the toast
// "Appearance: Dark".
void cycle_appearance(Workspace& workspace, const PaletteServices& services);

}  // namespace qc::palette
