#include "ui/settings/integrations/integrations_page.h"

#include <QtCore/QPointer>

#include "device/device_watch.h"
#include "jobs/jobs.h"
#include "process/program_path.h"
#include "settings/settings_engine.h"
#include "ui/settings/widgets/small_widgets.h"
#include "ui/settings/integrations/device_controls_view.h"
#include "workspace/workspace.h"
#include "workspace/workspace_editors.h"

namespace qc::ui {

namespace {

RowPart device_versions_part(const char* id, const ToolVersion& tool, int index, bool pending) {
  return menu_button_part(QString::fromLatin1(id), device_tool_label(tool), device_tool_menu(tool, index, pending).entries);
}

}  // namespace

IntegrationsPage::IntegrationsPage(IntegrationsServices services) : services_(std::move(services)) {
  if (!services_.find_agent_browser) services_.find_agent_browser = [] { return process::find_program("agent-browser"); };
}

void IntegrationsPage::attach(PageHost& host) {
  if (services_.watch) QObject::connect(services_.watch, &DeviceWatch::changed, host.context(), [&host] { host.render_page(); });
}

void IntegrationsPage::shown(PageHost& host) {
  if (looking_) return;
  looking_ = true;
  auto done = [this, &host](std::optional<std::string> program) {
    looking_ = false;
    browser_found_ = program.has_value();
    host.render_page();
  };
  if (jobs::Jobs* jobs = host.jobs())
    jobs->run(host.context(), services_.find_agent_browser, std::move(done));
  else
    done(services_.find_agent_browser());
}

void IntegrationsPage::run_device_action(
    PageHost& host, const char* action, bool reports_failure,
    const std::function<void(std::function<void(std::optional<std::string>)>)>& request) {
  pending_ = action;
  if (reports_failure) device_error_.reset();
  host.render_page();
  if (!services_.controls) {
    pending_.reset();
    return;
  }
  request([this, &host, reports_failure, alive = QPointer<QObject>(host.context())](std::optional<std::string> failure) {
    if (!alive) return;
    pending_.reset();
    if (failure && reports_failure) device_error_ = std::move(failure);
    host.render_page();
  });
}

std::vector<SettingsSectionData> IntegrationsPage::sections(PageHost& host) {
  const Settings& shown = host.shown_settings();
  const DeviceState state = services_.watch ? services_.watch->state() : DeviceState{};
  const HostSummary* local = services_.watch ? services_.watch->local_host() : nullptr;
  const bool support = state.host_status != HostStatus::Disabled;
  const bool busy = devices_busy(state.host_status, pending_);
  const QString status = device_status_text(state.host_status);

  SettingsSectionData browser;
  browser.id = QStringLiteral("browser-access");
  browser.title = QStringLiteral("Browser");
  SettingRowData access = setting_row("agent-browser-access", "Agent browser access",
                                      "Allow agents to use the shared browser. Applies when the agent session next starts.",
                                      &shown);
  access.parts.push_back(switch_part(QStringLiteral("agent-browser"), shown.agent_browser));
  if (browser_found_ == false) {
    access.note = QString::fromLatin1(kAgentBrowserMissing);
    access.locked = true;
  }
  browser.rows.push_back(std::move(access));
  SettingRowData preview = setting_row("browser-auto-show-floating-preview", "Auto-show floating preview",
                                       "Show the floating preview when an agent opens a device unless the agent says otherwise.",
                                       &shown);
  preview.parts.push_back(switch_part(QStringLiteral("auto-float-preview"), shown.auto_float_preview));
  browser.rows.push_back(std::move(preview));

  SettingsSectionData devices;
  devices.id = QStringLiteral("devices");
  devices.title = QStringLiteral("Devices");
  SettingRowData hub = setting_row("device-hub", "Device hub",
                                 "Enable this machine to open simulators and emulators, and stream them into the Device panel.");
  if (local) hub.parts.push_back(device_versions_part("device-hub-versions", local->hub, 0, pending_.has_value()));
  if (pending_ == "hub") hub.parts.push_back(status_part(QStringLiteral("device-hub-status"), status));
  RowPart hub_switch = switch_part(QStringLiteral("device-hub"), support);
  hub_switch.dimmed = busy;
  hub.parts.push_back(std::move(hub_switch));
  devices.rows.push_back(std::move(hub));
  if (support) {
    SettingRowData platforms = setting_row("device-platform-support", "Simulator support", nullptr);
    platforms.note_parts.push_back(pill_part(QStringLiteral("iOS"), local && local->ios));
    platforms.note_parts.push_back(pill_part(QStringLiteral("Android"), local && local->android));
    platforms.parts.push_back(button_part(QStringLiteral("device-platform-refresh"),
                                          pending_ == "check" ? QStringLiteral("Checking\u2026") : QStringLiteral("Refresh"),
                                          QString(), busy));
    devices.rows.push_back(std::move(platforms));
  }
  SettingRowData agent = setting_row("agent-device-access", "Agent device access",
                                   "Allow new agent sessions to start and control devices, with required tools set up "
                                   "automatically.");
  if (local) agent.parts.push_back(device_versions_part("agent-device-versions", local->agent, 1, pending_.has_value()));
  if (pending_ == "agent") agent.parts.push_back(status_part(QStringLiteral("device-agent-status"), status));
  RowPart agent_switch = switch_part(QStringLiteral("agent-device-access"), state.agent_access);
  agent_switch.dimmed = !support || busy;
  agent.parts.push_back(std::move(agent_switch));
  devices.rows.push_back(std::move(agent));
  // The view's device error, else the failed support's own detail.
  std::optional<std::string> report = device_error_;
  if (!report && state.host_status == HostStatus::Failed) report = state.detail;
  if (report) {
    SettingRowData line;
    line.kind = SettingRowData::Kind::Line;
    line.id = QStringLiteral("device-error");
    line.label = QString::fromStdString(*report);
    line.line_tone = RowPart::Tone::Danger;
    devices.rows.push_back(std::move(line));
  }

  SettingsSectionData editor;
  editor.title = QStringLiteral("Editor");
  SettingRowData open_in = setting_row("open-in", "Open in", "The editor the project panel opens projects in.");
  if (Workspace* ws = host.workspace()) {
    const auto& editors = ws->editors().installed();
    const std::size_t chosen = ws->editors().preferred_editor();
    if (chosen < editors.size()) {
      std::vector<RowMenuEntry> menu;
      for (std::size_t i = 0; i < editors.size(); ++i)
        menu.push_back({RowMenuEntry::Kind::Item, QString::fromStdString(editors[i].label), false, i == chosen});
      open_in.parts.push_back(menu_button_part(QStringLiteral("default-editor"),
                                               QString::fromStdString(editors[chosen].label), std::move(menu),
                                               QStringLiteral("icons/code.svg")));
    } else {
      open_in.parts.push_back(text_part(QStringLiteral("No editor found"), RowPart::Tone::Muted, 13));
    }
  }
  editor.rows.push_back(std::move(open_in));

  std::vector<SettingsSectionData> out;
  out.push_back(std::move(browser));
  out.push_back(std::move(devices));
  out.push_back(std::move(editor));
  return out;
}

bool IntegrationsPage::handle(const PageEvent& event, PageHost& host) {
  settings::SettingsEngine* engine = host.engine();
  const Settings& shown = host.shown_settings();
  const DeviceState state = services_.watch ? services_.watch->state() : DeviceState{};
  DeviceControls* controls = services_.controls;
  if (event.kind == PageEvent::Kind::Toggle) {
    if (event.part == QLatin1String("agent-browser")) {
      if (engine) engine->set_switch("agent_browser", !shown.agent_browser);
      return true;
    }
    if (event.part == QLatin1String("auto-float-preview")) {
      if (engine) engine->set_switch("auto_float_preview", !shown.auto_float_preview);
      return true;
    }
    if (event.part == QLatin1String("device-hub")) {
      if (!device_hub_switch_allowed(state.host_status, pending_)) return true;
      const bool on = state.host_status == HostStatus::Disabled;
      run_device_action(host, "hub", true, [controls, on](auto done) {
        controls->configure(on ? Wanted::On : Wanted::Off, on ? Wanted::Unchanged : Wanted::Off, std::move(done));
      });
      return true;
    }
    if (event.part == QLatin1String("agent-device-access")) {
      if (!agent_access_switch_allowed(state.host_status, pending_)) return true;
      const bool on = !state.agent_access;
      run_device_action(host, "agent", true, [controls, on](auto done) {
        controls->configure(Wanted::Unchanged, on ? Wanted::On : Wanted::Off, std::move(done));
      });
      return true;
    }
    return false;
  }
  if (event.kind == PageEvent::Kind::Press && event.part == QLatin1String("device-platform-refresh")) {
    if (devices_busy(state.host_status, pending_)) return true;
    run_device_action(host, "check", false, [controls](auto done) { controls->check_support(std::move(done)); });
    return true;
  }
  if (event.kind == PageEvent::Kind::Pick) {
    if (event.part == QLatin1String("default-editor")) {
      // A list that shrank since the menu was drawn: nothing is chosen, the page still redraws.
      Workspace* ws = host.workspace();
      if (ws && event.value >= 0 && std::size_t(event.value) < ws->editors().installed().size())
        ws->editors().remember_editor(std::size_t(event.value));
      return true;
    }
    const bool hub_tool = event.part == QLatin1String("device-hub-versions");
    if (!hub_tool && event.part != QLatin1String("agent-device-versions")) return false;
    const HostSummary* local = services_.watch ? services_.watch->local_host() : nullptr;
    if (!local || pending_) return true;
    const int tool = hub_tool ? 0 : 1;
    const DeviceToolMenu menu = device_tool_menu(hub_tool ? local->hub : local->agent, tool, false);
    if (event.value == menu.check_versions)
      run_device_action(host, "versions", false, [controls](auto done) { controls->check_versions(std::move(done)); });
    else if (event.value == menu.install && menu.install >= 0)
      run_device_action(host, "update", true, [controls, tool](auto done) { controls->install_tool(tool, std::move(done)); });
    return true;
  }
  return false;
}

}  // namespace qc::ui
