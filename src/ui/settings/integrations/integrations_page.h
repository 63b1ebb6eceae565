#pragma once
// The Integrations page: the agent browser's rows, device support (the device watch's state, the
// page's pending device action and last device error), and the editor. The browser lookup runs on
// the jobs when the page shows; until it answers the row keeps what it showed.
#include <functional>
#include <optional>
#include <string>

#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc {
class DeviceWatch;
class DeviceControls;
}  // namespace qc

namespace qc::ui {

// The page as the settings module registers it: over the pool's `IntegrationsServices` when
// there are some, with the device watch and controls of the pool where they leave them out.
SettingsPageEntry integrations_page_entry();

inline constexpr const char* kAgentBrowserMissing =
    "agent-browser isn't installed: npm install -g agent-browser && agent-browser install";

struct IntegrationsServices {
  DeviceWatch* watch = nullptr;         // none: device support off, no host known
  DeviceControls* controls = nullptr;   // none: device requests do nothing
  // The agent browser program, looked up on a job; none: `process::find_program("agent-browser")`.
  std::function<std::optional<std::string>()> find_agent_browser;
};

class IntegrationsPage : public SettingsPage {
 public:
  explicit IntegrationsPage(IntegrationsServices services = {});
  void attach(PageHost& host) override;
  void shown(PageHost& host) override;
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  bool handle(const PageEvent& event, PageHost& host) override;

  const std::optional<std::string>& pending_action() const { return pending_; }
  const std::optional<std::string>& device_error() const { return device_error_; }
  // Whether the last lookup found the agent browser; none before the first answer.
  std::optional<bool> agent_browser_found() const { return browser_found_; }

 private:
  // Marks `action` pending, runs `request` and takes its answer; with `reports_failure` the last
  // device error goes at the start and a failure becomes the new one.
  void run_device_action(PageHost& host, const char* action, bool reports_failure,
                         const std::function<void(std::function<void(std::optional<std::string>)>)>& request);
  IntegrationsServices services_;
  std::optional<std::string> pending_;
  std::optional<std::string> device_error_;
  std::optional<bool> browser_found_;
  bool looking_ = false;
};

}  // namespace qc::ui
