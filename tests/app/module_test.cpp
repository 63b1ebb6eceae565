// A module made for the test, registered with one line beside the program's modules, brings a
// service, an MCP tool, a launch contribution, a settings page and a panel; the real program
// starts with it and each one works: the panel shows the service's text in the real frame, the
// page opens from the settings search, a thread's agent program gets the variable in its
// environment, and the tool answers through the real MCP server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <thread>

#include "agents/core/launch_contribution.h"
#include "json/json.h"
#include "main/app.h"
#include "main/launch.h"
#include "mcp/tool_registry.h"
#include "modules/module_host.h"
#include "process/run_capture.h"
#include "support/event_pump.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "support/test_peers.h"
#include "text/white_space.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/widgets/row_parts.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"
#include "ui/workspace/feature_host.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/window_feature.h"
#include "workspace/workspace.h"

namespace qc {
namespace {

// The test module's service: one text that its panel and its tool both read.
struct ProbeService {
  std::string greeting = "Hello from the probe module";
};

class ProbeModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString label READ label CONSTANT)
 public:
  explicit ProbeModel(QString label) : label_(std::move(label)) {}
  QString label() const { return label_; }

 private:
  QString label_;
};

// Its settings page: one section with one row, which the service names.
class ProbePage : public ui::SettingsPage {
 public:
  explicit ProbePage(const ProbeService* service) : service_(service) {}
  std::vector<ui::SettingsSectionData> sections(ui::PageHost&) override {
    ui::SettingRowData row;
    row.id = QStringLiteral("probe-greeting");
    row.label = QString::fromStdString(service_ ? service_->greeting : std::string());
    row.parts.push_back(ui::switch_part(QStringLiteral("probe-switch"), false));
    ui::SettingsSectionData section;
    section.title = QStringLiteral("Probe");
    section.rows.push_back(std::move(row));
    return {std::move(section)};
  }

 private:
  const ProbeService* service_;
};

class ProbeFeature : public ui::Feature {
 public:
  explicit ProbeFeature(const ProbeService* service) : service_(service) {}
  void attach(ui::FeatureHost& host) override {
    ui::Panel panel;
    panel.id = "probe-panel";
    panel.slot = ui::Slot::RightPanel;
    panel.component = QUrl::fromLocalFile(QStringLiteral(QC_TEST_SOURCE_DIR "/tests/app/ProbePanel.qml"));
    panel.surface = ui::SurfaceEntry{"Probe", "Q", "bot", false};
    panel.make = [service = service_](Session*) -> QObject* {
      return new ProbeModel(QString::fromStdString(service ? service->greeting : std::string()));
    };
    host.add_panel(std::move(panel));
  }

 private:
  const ProbeService* service_;
};

class ProbeModule : public modules::Module {
 public:
  std::string_view name() const override { return "probe"; }
  void attach(modules::ModuleHost& host) override {
    ProbeService& service = host.emplace<ProbeService>();

    if (auto* tools = host.find<mcp::ToolRegistry>()) {
      tools->add_group({"probe", "## Probe\n\nThe probe tool echoes.", false});
      json::Value definition = json::Value::object(
          {{"name", "probe_echo"},
           {"description", "Answers with the probe module's greeting."},
           {"inputSchema", json::Value::object({{"type", "object"}, {"properties", json::Value::object()}})}});
      tools->add({"probe", std::move(definition), [&service](mcp::ToolCall call) {
                    call.reply.send(json::Value::object({{"greeting", service.greeting}, {"thread", call.thread}}));
                  }});
    }

    agents::LaunchContribution launch;
    launch.tool_group = [](const agents::LaunchFacts&) { return std::optional<std::string>("probe"); };
    launch.prepare = [](const agents::LaunchFacts& facts) {
      agents::LaunchAddition addition;
      addition.environment = [thread = facts.thread_id](process::Environment& env) {
        env.set("QC_PROBE_MODULE", "probe:" + thread);
      };
      return addition;
    };
    host.emplace<agents::LaunchContribution>(std::move(launch));

    ui::SettingsPageEntry page;
    page.id = "probe";
    page.title = "Probe";
    page.icon = "icons/blocks.svg";
    page.place = 45;
    page.search = {{.id = "probe-greeting", .title = "Probe greeting", .keywords = "okapi"}};
    page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<ui::SettingsPage> {
      return std::make_unique<ProbePage>(pool.find<ProbeService>());
    };
    host.emplace<ui::SettingsPageEntry>(std::move(page));

    host.emplace<ui::WindowFeature>(ui::WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<ui::Feature> {
      return std::make_unique<ProbeFeature>(pool.find<ProbeService>());
    }});
  }
};

// The shown item of that element id in the window's item tree.
QQuickItem* shown_item(QQuickItem* at, const QString& name) {
  if (!at || !at->isVisible()) return nullptr;
  if (at->objectName() == name) return at;
  for (QQuickItem* child : at->childItems())
    if (QQuickItem* found = shown_item(child, name)) return found;
  return nullptr;
}

QQuickView* main_window() {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* view = qobject_cast<QQuickView*>(w)) return view;
  return nullptr;
}

// Runs the MCP client SDK's driver against the endpoint while this thread delivers the calls.
json::Value run_sdk_client(const std::string& url, const std::string& token, const std::string& tool) {
  const test::Peer sdk = test::mcp_sdk_peer();
  process::Command c;
  c.program = "/usr/bin/node";
  c.args = {std::string(QC_TEST_SOURCE_DIR) + "/tests/mcp/sdk_client.cjs", sdk.program, url, token, tool};
  c.env.set("PATH", "/usr/bin:/bin");
  std::optional<Result<process::CaptureResult>> result;
  std::thread runner([&] { result = process::run_capture(c, std::nullopt, "sdk"); });
  test::pump_until([&] { return result.has_value(); }, 60000);
  runner.join();
  if (!result || !*result) return {};
  auto parsed = json::read(text::trim((*result)->output), {.duplicates = json::Duplicates::last_wins});
  return parsed ? *parsed.value : json::Value();
}

TEST(ProgramModules, AModuleOfItsOwnBringsAServiceAToolALaunchContributionAPageAndAPanel) {
  const test::Peer sdk = test::mcp_sdk_peer();
  REQUIRE_PEER(sdk, "The MCP SDK");
  test::TempDir home;
  qputenv("HOME", QByteArray::fromStdString(home.path().string()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home.path() / "config").string()));
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home.path() / "data").string()));
  // The thread's agent is a small program that keeps its environment and its MCP configuration;
  // anything else that runs it (the catalog's probes) gets nothing.
  const std::filesystem::path seen = home.path() / "seen";
  const std::filesystem::path agent = home.path() / "agent.sh";
  test::write_text(agent, "#!/bin/sh\n"
                          "[ -n \"$QC_PROBE_MODULE\" ] || exit 1\n"
                          "env > '" + seen.string() + ".env'\n"
                          "while [ $# -gt 0 ]; do [ \"$1\" = --mcp-config ] && cp \"$2\" '" + seen.string() +
                              ".mcp'; shift; done\n"
                          "mv '" + seen.string() + ".env' '" + seen.string() + "'\n"
                          "exec sleep 60\n");
  std::filesystem::permissions(agent, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(home.path() / "config" / "quorline-code");
  test::write_text(home.path() / "config" / "quorline-code" / "settings.json",
                   R"({"update_checks": false, "providers": [{"id": "claude", "kind": "claude", "binary": ")" +
                       agent.string() + R"("}]})");
  const std::filesystem::path project = home.path() / "project";
  std::filesystem::create_directories(project);

  App app;
  app.modules().add_module(std::make_unique<ProbeModule>());
  ASSERT_TRUE(launch(app, project.string()));
  QQuickView* window = main_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  // The service is in the pool, found by its type.
  const ProbeService* service = app.modules().find<ProbeService>();
  ASSERT_NE(service, nullptr);

  // The panel shows in the real frame, with what its view model read from the service.
  Workspace* workspace = app.workspace();
  ASSERT_TRUE(test::pump_until([&] { return workspace->is_ready() && workspace->active(); }));
  auto* frame = qobject_cast<ui::FrameModel*>(window->rootObject()->property("frame").value<QObject*>());
  ASSERT_NE(frame, nullptr);
  frame->set_surface("probe-panel");
  QQuickItem* label = nullptr;
  ASSERT_TRUE(test::pump_until([&] { return (label = shown_item(window->contentItem(), "probe-label")) != nullptr; }));
  EXPECT_EQ(label->property("text").toString().toStdString(), service->greeting);

  // The page opens from the settings search, on its row.
  ui::SettingsView* settings = app.modules().find<ui::SettingsView>();
  ASSERT_NE(settings, nullptr);
  settings->setSearchText(QStringLiteral("okapi"));
  ASSERT_EQ(settings->result_rows().rows().size(), 1u);
  EXPECT_EQ(settings->result_rows().rows()[0].page_title, "Probe");
  settings->openHighlightedResult();
  EXPECT_EQ(settings->page(), "probe");
  EXPECT_EQ(settings->target_id(), "probe-greeting");
  EXPECT_TRUE(settings->placeholder().isEmpty());

  // The launch of the thread's agent gets the variable, and the tool group with the MCP server.
  Session* thread = workspace->active();
  thread->submit("Hello", {});
  ASSERT_TRUE(test::pump_until([&] { return std::filesystem::exists(seen); }, 20000));
  EXPECT_NE(test::read_text(seen).find("QC_PROBE_MODULE=probe:" + thread->id + "\n"), std::string::npos);
  auto config = json::read(test::read_text(seen.string() + ".mcp"));
  ASSERT_TRUE(config) << test::read_text(seen.string() + ".mcp");
  const json::Value& server = (*config.value)["mcpServers"]["quorline-code"];
  const std::string bearer = server["headers"]["Authorization"].get<std::string>();
  ASSERT_TRUE(bearer.starts_with("Bearer "));

  // The tool answers through the real server and router, from the handler the module gave it.
  const json::Value out = run_sdk_client(server["url"].get<std::string>(), bearer.substr(7), "probe_echo");
  ASSERT_TRUE(out.is_object() && out.contains("calls")) << out.dump();
  std::vector<std::string> names;
  for (const auto& tool : out["tools"]) names.push_back(tool["name"].get<std::string>());
  EXPECT_NE(std::find(names.begin(), names.end(), "probe_echo"), names.end()) << out["tools"].dump();
  EXPECT_NE(out["instructions"].get<std::string>().find("## Probe"), std::string::npos);
  ASSERT_EQ(out["calls"].size(), 1u);
  EXPECT_EQ(json::write_compact(out["calls"][0]["structuredContent"]),
            json::write_compact(json::Value::object({{"greeting", service->greeting}, {"thread", thread->id}})));
}

}  // namespace
}  // namespace qc

#include "module_test.moc"
