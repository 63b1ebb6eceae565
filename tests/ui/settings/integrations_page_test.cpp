// The Integrations page without a window: the device rows in every support status, with and
// without a pending action and this machine's host summary; the tools' version labels and menus;
// the switches' guards; the agent browser found or missing (the real one from npm too).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "device/device_watch.h"
#include "support/test_peers.h"
#include "ui/settings/integrations/device_controls_view.h"
#include "ui/settings/integrations/integrations_page.h"
#include "ui/settings/settings_fixture.h"

namespace qc::ui {
namespace {

using testing::OpenSettingsFixture;

TEST(DeviceTools, VersionLabels) {
  struct Case {
    ToolVersion tool;
    const char* label;
  } cases[] = {
      {{"1.2.0", {"1.0.0", "1.2.0"}, "0.9.0"}, "v0.9.0"},  // the running one, whatever is installed
      {{"1.2.0", {"1.0.0", "1.2.0"}, std::nullopt}, "v1.2.0"},
      {{"1.2.0", {"1.2.0", "1.0.0"}, std::nullopt}, "v1.2.0"},
      {{"3.0.0", {"1.0.0", "2.0.0"}, std::nullopt}, "v2.0.0"},  // the last installed
      {{"3.0.0", {}, std::nullopt}, "Not installed"},
  };
  for (const Case& c : cases) EXPECT_EQ(device_tool_label(c.tool).toStdString(), c.label);
}

TEST(DeviceTools, MenusOfferTheInstallOnlyForAMissingRequiredVersion) {
  const DeviceToolMenu none = device_tool_menu({"3.0.0", {}, std::nullopt}, 1, false);
  QStringList labels;
  for (const RowMenuEntry& e : none.entries) labels << e.label;
  EXPECT_EQ(labels, (QStringList{"Agent device", "Running: Not running", "Required: 3.0.0", "Installed: None", "",
                                 "Check versions", "Install 3.0.0", "", "Tools update automatically on this machine when needed."}));
  EXPECT_EQ(none.entries[0].kind, RowMenuEntry::Kind::Heading);
  EXPECT_EQ(none.entries[1].kind, RowMenuEntry::Kind::Info);
  EXPECT_EQ(none.check_versions, 5);
  EXPECT_EQ(none.install, 6);

  const DeviceToolMenu have = device_tool_menu({"1.2.0", {"1.0.0", "1.2.0"}, "1.2.0"}, 0, true);
  EXPECT_EQ(have.entries[0].label, "Device hub");
  EXPECT_EQ(have.entries[3].label, "Installed: 1.0.0, 1.2.0");
  EXPECT_EQ(have.install, -1);
  EXPECT_TRUE(have.entries[std::size_t(have.check_versions)].disabled) << "pending: the actions wait";
}

TEST(DeviceTools, WhenTheSwitchesTakeAClick) {
  const HostStatus all[] = {HostStatus::Disabled, HostStatus::Ready, HostStatus::Installing,
                            HostStatus::Starting, HostStatus::Idle,  HostStatus::Failed};
  const bool hub[] = {true, true, false, false, true, true};
  const bool agent[] = {false, true, false, false, true, true};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(device_hub_switch_allowed(all[i], std::nullopt), hub[i]) << i;
    EXPECT_EQ(agent_access_switch_allowed(all[i], std::nullopt), agent[i]) << i;
    EXPECT_FALSE(device_hub_switch_allowed(all[i], std::string("hub")));
    EXPECT_FALSE(agent_access_switch_allowed(all[i], std::string("check")));
    EXPECT_EQ(devices_busy(all[i], std::nullopt), i == 2 || i == 3);
    EXPECT_TRUE(devices_busy(all[i], std::string("versions")));
  }
  EXPECT_EQ(device_status_text(HostStatus::Installing), QStringLiteral("Installing\u2026"));
  EXPECT_EQ(device_status_text(HostStatus::Starting), QStringLiteral("Starting\u2026"));
  EXPECT_EQ(device_status_text(HostStatus::Ready), QStringLiteral("Updating\u2026"));
}

// Holds each request until the test answers it.
class HeldControls : public DeviceControls {
 public:
  struct Request {
    std::string what;
    Wanted support = Wanted::Unchanged;
    Wanted agent = Wanted::Unchanged;
    Answer done;
  };
  std::vector<Request> requests;
  void configure(Wanted s, Wanted a, Answer done) override { requests.push_back({"configure", s, a, std::move(done)}); }
  void check_support(Answer done) override { requests.push_back({"check", {}, {}, std::move(done)}); }
  void check_versions(Answer done) override { requests.push_back({"versions", {}, {}, std::move(done)}); }
  void install_tool(int tool, Answer done) override {
    requests.push_back({"install " + std::to_string(tool), {}, {}, std::move(done)});
  }
  void answer(std::optional<std::string> failure = std::nullopt) {
    auto r = std::move(requests.back());
    requests.pop_back();
    r.done(std::move(failure));
  }
};

class IntegrationsPageTest : public OpenSettingsFixture {
 protected:
  DeviceWatch watch;
  HeldControls controls;
  std::optional<std::string> browser = std::string("/usr/bin/agent-browser");
  void customize(SettingsViewServices&) override {
    auto& integrations = pool.emplace<IntegrationsServices>();
    integrations.watch = &watch;
    integrations.controls = &controls;
    integrations.find_agent_browser = [this] { return browser; };
  }
  void SetUp() override {
    OpenSettingsFixture::SetUp();
    view->showPage("integrations");
    jobs.wait_idle();
  }
  void status(HostStatus s, bool summary = false, bool agent = false) {
    DeviceState state;
    state.host_status = s;
    state.agent_access = agent;
    if (summary) state.hosts.push_back({"local", {"1.4.0", {"1.4.0"}, "1.4.0"}, {"2.0.0", {}, std::nullopt}, true, false});
    watch.set_state(state);
  }
  IntegrationsPage& page() { return *static_cast<IntegrationsPage*>(view->page_object("integrations")); }
  const RowPart* on_row(const char* row, const char* id) {
    const SettingRowData* r = find(QString::fromLatin1(row));
    return r ? r->part(QString::fromLatin1(id)) : nullptr;
  }
};

// Every support status × no action, "hub", "check" or "agent" pending × the host summary known.
TEST_F(IntegrationsPageTest, DeviceRowsInEveryState) {
  const HostStatus all[] = {HostStatus::Disabled, HostStatus::Ready, HostStatus::Installing,
                            HostStatus::Starting, HostStatus::Idle,  HostStatus::Failed};
  for (const char* pending : {"", "hub", "check", "agent"})
    for (HostStatus s : all)
      for (bool summary : {false, true}) {
        // Make the action pending from a state that takes it, then move to the status under test.
        status(HostStatus::Ready, summary);
        if (std::string(pending) == "hub") view->toggleSwitch(QStringLiteral("device-hub"), QStringLiteral("device-hub"));
        if (std::string(pending) == "check")
          view->pressButton(QStringLiteral("device-platform-support"), QStringLiteral("device-platform-refresh"));
        if (std::string(pending) == "agent")
          view->toggleSwitch(QStringLiteral("agent-device-access"), QStringLiteral("agent-device-access"));
        status(s, summary);
        const bool has_pending = *pending != '\0';
        const bool on = s != HostStatus::Disabled;
        const bool busy = s == HostStatus::Installing || s == HostStatus::Starting || has_pending;
        SCOPED_TRACE(std::string(pending) + " " + std::to_string(int(s)) + " " + std::to_string(summary));
        ASSERT_EQ(page().pending_action().has_value(), has_pending);

        EXPECT_EQ(on_row("device-hub", "device-hub")->checked, on);
        EXPECT_EQ(on_row("device-hub", "device-hub")->dimmed, busy);
        EXPECT_EQ(on_row("agent-device-access", "agent-device-access")->dimmed, !on || busy);
        const RowPart* hub_status = on_row("device-hub", "device-hub-status");
        ASSERT_EQ(hub_status != nullptr, std::string(pending) == "hub");
        if (hub_status) {
          EXPECT_EQ(hub_status->text, s == HostStatus::Installing ? QStringLiteral("Installing\u2026")
                                      : s == HostStatus::Starting ? QStringLiteral("Starting\u2026")
                                                                  : QStringLiteral("Updating\u2026"));
        }
        EXPECT_EQ(on_row("agent-device-access", "device-agent-status") != nullptr, std::string(pending) == "agent");
        const SettingRowData* platforms = find(QStringLiteral("device-platform-support"));
        ASSERT_EQ(platforms != nullptr, on);
        if (platforms) {
          const RowPart* refresh = platforms->part(QStringLiteral("device-platform-refresh"));
          EXPECT_EQ(refresh->label, std::string(pending) == "check" ? QStringLiteral("Checking\u2026") : QStringLiteral("Refresh"));
          EXPECT_EQ(refresh->disabled, busy);
          ASSERT_EQ(platforms->note_parts.size(), 2u);
          EXPECT_EQ(platforms->note_parts[0].checked, summary) << "iOS";
          EXPECT_FALSE(platforms->note_parts[1].checked) << "Android";
        }
        EXPECT_EQ(on_row("device-hub", "device-hub-versions") != nullptr, summary);
        EXPECT_EQ(on_row("agent-device-access", "agent-device-versions") != nullptr, summary);
        if (has_pending) controls.answer();
        ASSERT_TRUE(controls.requests.empty());
      }
}

// The device tools change while the window is closed: nothing renders until it opens.
TEST_F(IntegrationsPageTest, AClosedWindowShowsTheDevicesWhenItOpens) {
  status(HostStatus::Disabled);
  view->close();
  QSignalSpy rendered(view.get(), &SettingsView::changed);
  status(HostStatus::Ready);
  EXPECT_EQ(rendered.count(), 0);
  EXPECT_FALSE(on_row("device-hub", "device-hub")->checked) << "the page as it was last shown";
  view->open();
  EXPECT_TRUE(on_row("device-hub", "device-hub")->checked);
}

TEST_F(IntegrationsPageTest, SwitchesAskTheDeviceToolsWithinTheirGuards) {
  status(HostStatus::Installing);
  view->toggleSwitch(QStringLiteral("device-hub"), QStringLiteral("device-hub"));
  view->toggleSwitch(QStringLiteral("agent-device-access"), QStringLiteral("agent-device-access"));
  EXPECT_TRUE(controls.requests.empty()) << "installing: both switches ignore clicks";

  status(HostStatus::Disabled);
  view->toggleSwitch(QStringLiteral("agent-device-access"), QStringLiteral("agent-device-access"));
  EXPECT_TRUE(controls.requests.empty()) << "no support: the agent switch ignores clicks";
  view->toggleSwitch(QStringLiteral("device-hub"), QStringLiteral("device-hub"));
  ASSERT_EQ(controls.requests.size(), 1u);
  EXPECT_EQ(controls.requests[0].support, Wanted::On);
  EXPECT_EQ(controls.requests[0].agent, Wanted::Unchanged) << "switching on leaves agent access as it was";
  view->toggleSwitch(QStringLiteral("device-hub"), QStringLiteral("device-hub"));
  EXPECT_EQ(controls.requests.size(), 1u) << "pending: a second click waits";
  controls.answer("The hub would not start.");
  EXPECT_EQ(page().device_error(), "The hub would not start.");
  EXPECT_EQ(find(QStringLiteral("device-error"))->label, "The hub would not start.");

  status(HostStatus::Ready, false, true);
  view->toggleSwitch(QStringLiteral("device-hub"), QStringLiteral("device-hub"));
  ASSERT_EQ(controls.requests.size(), 1u);
  EXPECT_EQ(controls.requests[0].support, Wanted::Off);
  EXPECT_EQ(controls.requests[0].agent, Wanted::Off) << "switching the hub off switches agent access off";
  EXPECT_FALSE(page().device_error()) << "a new action clears the last error";
  controls.answer();
  EXPECT_FALSE(find(QStringLiteral("device-error")));

  status(HostStatus::Failed);
  watch.set_state([&] {
    DeviceState s = watch.state();
    s.detail = "The emulator crashed.";
    return s;
  }());
  EXPECT_EQ(find(QStringLiteral("device-error"))->label, "The emulator crashed.") << "the failed support's own detail";
}

TEST_F(IntegrationsPageTest, TheToolMenusCheckAndInstall) {
  status(HostStatus::Ready, true);
  const RowPart* agent_tools = on_row("agent-device-access", "agent-device-versions");
  ASSERT_TRUE(agent_tools);
  EXPECT_EQ(agent_tools->label, "Not installed");
  const DeviceToolMenu menu = device_tool_menu({"2.0.0", {}, std::nullopt}, 1, false);
  view->pickMenu(QStringLiteral("agent-device-access"), QStringLiteral("agent-device-versions"), menu.install);
  ASSERT_EQ(controls.requests.size(), 1u);
  EXPECT_EQ(controls.requests[0].what, "install 1");
  EXPECT_EQ(page().pending_action(), "update");
  EXPECT_TRUE(on_row("device-hub", "device-hub-versions")->menu.at(5).disabled) << "Check versions waits";
  controls.answer(std::string("npm was not found. Install Node.js 22 or newer."));
  EXPECT_EQ(page().device_error(), "npm was not found. Install Node.js 22 or newer.");
  view->pickMenu(QStringLiteral("device-hub"), QStringLiteral("device-hub-versions"), menu.check_versions);
  ASSERT_EQ(controls.requests.size(), 1u);
  EXPECT_EQ(controls.requests[0].what, "versions");
  EXPECT_EQ(page().pending_action(), "versions");
  controls.answer(std::string("offline"));
  EXPECT_FALSE(page().pending_action());
  EXPECT_EQ(page().device_error(), "npm was not found. Install Node.js 22 or newer.") << "a version check reports nothing itself";
}

TEST_F(IntegrationsPageTest, TheBrowserRowsAndTheInstallNote) {
  const SettingRowData* access = find(QStringLiteral("agent-browser-access"));
  EXPECT_TRUE(access->note.isEmpty());
  EXPECT_FALSE(access->locked);
  view->toggleSwitch(QStringLiteral("agent-browser-access"), QStringLiteral("agent-browser"));
  EXPECT_FALSE(saved().agent_browser);
  view->toggleSwitch(QStringLiteral("browser-auto-show-floating-preview"), QStringLiteral("auto-float-preview"));
  EXPECT_FALSE(saved().auto_float_preview);
  EXPECT_TRUE(find(QStringLiteral("browser-auto-show-floating-preview"))->resettable);

  browser.reset();
  view->showPage("integrations");  // shown again: looked up again
  jobs.wait_idle();
  access = find(QStringLiteral("agent-browser-access"));
  EXPECT_EQ(access->note, kAgentBrowserMissing);
  EXPECT_TRUE(access->locked);
  EXPECT_TRUE(access->lock_reason.isEmpty()) << "the page's own lock only fades the label";
  EXPECT_FALSE(access->parts[0].checked) << "the switch still shows the setting";
  view->toggleSwitch(QStringLiteral("agent-browser-access"), QStringLiteral("agent-browser"));
  EXPECT_TRUE(saved().agent_browser) << "and still takes a click";
}

// The real agent-browser from npm, found on PATH, and missing from it.
class IntegrationsRealBrowser : public OpenSettingsFixture {};

TEST_F(IntegrationsRealBrowser, FoundOnPathAndMissing) {
  const test::Peer peer = test::find_peer("agent-browser", "agent-browser");
  if (peer.program.empty()) GTEST_SKIP() << "agent-browser is not installed: " << peer.failure;
  const std::string folder = std::filesystem::path(peer.program).parent_path().string();
  {
    qc::test::ScopedEnv path{"PATH", (folder + ":/usr/bin:/bin").c_str()};
    view->showPage("integrations");
    jobs.wait_idle();
    EXPECT_TRUE(find(QStringLiteral("agent-browser-access"))->note.isEmpty());
  }
  qc::test::ScopedEnv path{"PATH", "/usr/bin:/bin"};
  view->showPage("integrations");
  jobs.wait_idle();
  EXPECT_EQ(find(QStringLiteral("agent-browser-access"))->note, kAgentBrowserMissing);
}

}  // namespace
}  // namespace qc::ui
