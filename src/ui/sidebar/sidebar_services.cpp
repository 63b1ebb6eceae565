#include "ui/sidebar/sidebar_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHostInfo>

#include "agents/core/agent_program.h"
#include "clock/clock.h"
#include "process/desktop_opener.h"

namespace qc::sidebar {

SidebarServices SidebarServices::defaults() {
  SidebarServices s;
  s.now = [] { return std::chrono::steady_clock::now(); };
  s.wall_ms = [] {
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
  };
  s.working_section = [] { return settings_store::working_section(); };
  s.compact_threads = [] { return settings_store::compact_threads(); };
  s.twelve_hour = [] { return clock::twelve_hour(); };
  s.sidebar_order = [] { return settings_store::sidebar_order(); };
  s.open_url = [](const std::string& url) {
    // Only a checked web address gets here, so it can never read as an option.
    process::xdg_open(url);
  };
  s.instance_label = [](const std::string& id) -> std::optional<std::string> {
    const auto instance = settings_store::provider_instance(id);
    if (!instance) return std::nullopt;
    return agents::display_name(*instance);
  };
  s.grouped = [] { return settings_store::grouped_sidebar(); };
  s.project_grouping = [](const std::string& path) { return settings_store::project_grouping_for(path); };
  s.confirm_archive = [] { return settings_store::confirm_archive(); };
  s.global_grouping = [] { return settings_store::project_grouping_override("").project_grouping; };
  s.grouping_override = [](const std::string& path) {
    return settings_store::project_grouping_override(path).override_for;
  };
  s.copy_text = [](const std::string& text) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
  };
  s.machine_name = QHostInfo::localHostName().toStdString();
  return s;
}

}  // namespace qc::sidebar
