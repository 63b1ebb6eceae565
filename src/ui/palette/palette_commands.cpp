#include "ui/palette/palette_commands.h"

#include "session/session.h"
#include "session/thread_commands.h"
#include "store/settings_edits.h"
#include "ui/palette/palette_services.h"
#include "ui/themes/theme_list.h"
#include "workspace/workspace.h"

namespace qc::palette {

void show_toast(const Workspace& ws, const PaletteServices& services, WorkspaceToast toast) {
  if (services.toast)
    services.toast(std::move(toast));
  else if (ws.services().toast)
    ws.services().toast(std::move(toast));
}

PaletteRun new_thread_in_project(std::size_t project) {
  return [project](Workspace& ws, const PaletteServices&) { ws.new_thread(project); };
}

PaletteRun new_thread_without_project() {
  return [](Workspace& ws, const PaletteServices&) { ws.new_thread_without_project(); };
}

void copy_thread_reference(Workspace& ws, const PaletteServices& services, const Session& session) {
  const bool pr = session.pull_request.has_value();
  const std::string text = pr ? session.pull_request->url : session.id;
  const std::string notice = pr ? "PR link copied" : "Thread ID copied";
  if (services.copy)
    services.copy(text, notice);
  else if (ws.services().copy_text)
    ws.services().copy_text(text, notice);
}

PaletteRun copy_thread_reference(std::uint64_t thread) {
  return [thread](Workspace& ws, const PaletteServices& services) {
    if (const Session* s = ws.thread_by_key(thread)) copy_thread_reference(ws, services, *s);
  };
}

PaletteRun restart_agent_session(std::uint64_t thread) {
  return [thread](Workspace& ws, const PaletteServices& services) {
    Session* s = ws.thread_by_key(thread);
    if (!s) return;
    if (s->commands().restart_agent())
      show_toast(ws, services, {"success", "Agent session will restart", "Your next message starts a fresh session."});
    else
      show_toast(ws, services, {"error", "Unable to run command", "The agent is busy or not running."});
  };
}

PaletteRun select_theme(std::size_t theme_index) {
  return [theme_index](Workspace&, const PaletteServices& services) {
    const auto themes = themes::theme_list();
    if (theme_index >= themes.size() || !services.change_settings) return;
    const auto& entry = themes[theme_index];
    const std::string id(entry.id);
    const bool dark = entry.palette->dark;
    services.change_settings([&](Settings& s) { settings_store::set_theme(s, id, dark); });
  };
}

PaletteRun set_appearance(ThemeMode mode) {
  return [mode](Workspace&, const PaletteServices& services) {
    if (!services.change_settings) return;
    services.change_settings([mode](Settings& s) { s.theme_mode = mode; });
  };
}

void cycle_appearance(Workspace& ws, const PaletteServices& services) {
  if (!services.settings || !services.change_settings) return;
  const ThemeMode now = services.settings().theme_mode;
  const ThemeMode next = now == ThemeMode::Light  ? ThemeMode::Dark
                         : now == ThemeMode::Dark ? ThemeMode::System
                                                  : ThemeMode::Light;
  services.change_settings([next](Settings& s) { s.theme_mode = next; });
  const char* name = next == ThemeMode::Dark ? "Dark" : next == ThemeMode::System ? "System" : "Light";
  show_toast(ws, services, {"info", "", std::string("Appearance: ") + name});
}

PaletteRun focus_thread(std::uint64_t thread) {
  return [thread](Workspace& ws, const PaletteServices&) {
    // A thread deleted meanwhile is in no project any more: nothing happens.
    Session* s = ws.thread_by_key(thread);
    if (!s) return;
    if (const auto project = ws.project_of(s)) ws.focus_thread(*project, s);
  };
}

PaletteRun add_project(std::optional<std::string> environment, ProjectSource source) {
  return [environment = std::move(environment), source = std::move(source)](Workspace& ws, const PaletteServices&) {
    ws.add_project(environment, source);
  };
}

}  // namespace qc::palette
