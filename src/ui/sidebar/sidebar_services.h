#pragma once
// What the sidebar uses of its surroundings; `defaults()` reads the settings store and the
// real clocks, tests give their own. The setting writers (`set_project_order`,
// `set_thread_order`, `step_visible_threads`, `set_grouping_override`) are the app's, through
// its settings service; without them a choice is not saved.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/settings_enums.h"
#include "store/settings_store.h"
#include "ui/sidebar/sidebar_sections.h"

namespace qc::toolkit {
class KeyMap;
}

namespace qc::sidebar {

struct SidebarServices {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<std::uint64_t()> wall_ms;
  std::function<bool()> working_section;
  std::function<bool()> compact_threads;
  std::function<bool()> twelve_hour;
  std::function<settings_store::SidebarOrder()> sidebar_order;
  std::function<void(ProjectOrder)> set_project_order;
  std::function<void(ThreadOrder)> set_thread_order;
  std::function<void(int step)> step_visible_threads;
  // The composer of a never-started thread, and clearing it (the chat view's); none without.
  DraftReader draft;
  std::function<void(Session&)> clear_draft;
  std::function<std::size_t(const Session&)> terminal_processes;
  // The name a provider instance is shown by (its kind's label when it has none); none when the
  // settings hold no instance of that id.
  std::function<std::optional<std::string>(const std::string& instance)> instance_label;
  // The desktop's opener for an address (xdg-open); only web addresses reach it.
  std::function<void(const std::string&)> open_url;
  std::function<void(WorkspaceToast)> toast;
  // The grouped list (legacy_sidebar or group_by_project), each project's grouping, and whether
  // its Archive asks for a second press.
  std::function<bool()> grouped;
  std::function<ProjectGrouping(const std::string& path)> project_grouping;
  std::function<bool()> confirm_archive;
  // The grouping dialog: the global rule, a project's own entry, and saving it (none removes it).
  std::function<ProjectGrouping()> global_grouping;
  std::function<std::optional<ProjectGrouping>(const std::string& path)> grouping_override;
  std::function<void(const std::string& path, std::optional<ProjectGrouping>)> set_grouping_override;
  std::function<void(const std::string&)> copy_text;
  std::string machine_name;
  // The key map the tooltips name shortcuts from; none names none.
  const toolkit::KeyMap* key_map = nullptr;
  // Period of the shared tick that redraws the time texts of the rows in sight; 0 leaves it off.
  int tick_interval_ms = 1000;

  static SidebarServices defaults();
};

}  // namespace qc::sidebar
