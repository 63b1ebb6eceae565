// The transcript and the dock in one window over a real Claude Rido that talks to the stub model
// server, driven by element id: the permission card appears, its whole input opens, Approve is
// clicked, the tool runs, the turn folds when it ends; restored from its record, the thread shows
// the same rows. Nothing leaves the machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <filesystem>
#include <fstream>

#include "jobs/jobs.h"
#include "process/run_capture.h"
#include "session/session.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"
#include "ui/chat/dock/dock_model.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/qml_scene.h"

namespace qc::transcript {
namespace {

using agents::test::StubModelServer;
using agents::test::TempTree;
using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Transcript
import Quorline.ChatDock

Window {
    width: 760; height: 720
    color: ActivePalette.window_bg
    property TranscriptModel transcript: null
    property DockModel dock: null
    Transcript { objectName: "transcript-view"; model: transcript; anchors.fill: parent; anchors.bottomMargin: dockView.height + 12 }
    Dock { id: dockView; objectName: "dock-view"; model: dock; anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.bottomMargin: 12 }
}
)QML";

template <class Pred>
bool pump_until(Pred done, int ms = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QTest::qWait(20);
  return done();
}

void settle(QmlScene& scene) {
  (void)QQuickTest::qWaitForPolish(scene.window());
  QTest::qWait(30);
}

TEST(RealTranscript, ApproveInTheDockRunsTheToolAndTheTurnFoldsAndRestores) {
  auto peer = test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  TempTree tree;
  const std::string project = tree.dir("project");
  json::Value script = {
      {"rules", json::Value::array({{{"marker", "run the command"},
                                     {"steps", json::Value::array(
                                                   {{{"tool_use", json::Value::array({{{"name", "Bash"},
                                                                                       {"input",
                                                                                        {{"command", "touch made-by-tool.txt"},
                                                                                         {"description", "Make a file"}}}}})}},
                                                    {{"text", "Ran it."}}})}}})}};
  std::ofstream(tree.path("script.json")) << json::write_compact(script);
  StubModelServer stub(tree.path("requests.jsonl"), tree.path("script.json"));
  ASSERT_NE(stub.port(), 0) << stub.errors();

  const ProviderInstance instance = test::stub_claude(tree, peer.program, stub.url());
  SessionServices services;
  services.provider_instance = [instance](const std::string&, Provider) { return instance; };
  services.streaming = [] { return Streaming::Paragraphs; };
  services.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
  services.launch.environment = process::Environment();
  services.launch.environment.set("HOME", tree.dir("home"));
  services.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
  services.launch.environment.set("TMPDIR", tree.dir("tmp"));
  services.launch.environment.set("LANG", "C.UTF-8");
  services.launch.private_root = tree.dir("run");
  services.launch.secrets = test::stub_secrets(instance.id);
  ThreadSetup setup;
  setup.instance = instance.id;
  setup.project = project;
  setup.provider = instance.kind;
  setup.model = "claude-stub-model";
  auto session = Session::create_local(setup, services);
  ASSERT_TRUE(session->agent_running());
  ASSERT_TRUE(pump_until([&] { return session->status != SessionStatus::Starting; }));

  // The thread's transcript and dock models, made as its chat pane makes them.
  TranscriptModel transcript_model;
  dock::DockModel dock_model;
  transcript_model.set_session(session.get());
  dock_model.set_session(session.get());
  metal::ThemeState theme;
  QmlScene scene(kScene, QUrl(QStringLiteral("qrc:/test/Real.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  scene.root()->setProperty("transcript", QVariant::fromValue(static_cast<QObject*>(&transcript_model)));
  scene.root()->setProperty("dock", QVariant::fromValue(static_cast<QObject*>(&dock_model)));
  settle(scene);

  auto* dock = &dock_model;
  session->send_message("Please run the command.", {});
  ASSERT_TRUE(pump_until([&] { return dock->card() == "approval" || session->status == SessionStatus::Exited; }));
  ASSERT_EQ(dock->card().toStdString(), "approval") << session->items.size();
  settle(scene);
  const std::size_t call = static_cast<std::size_t>(dock->approval().item);
  EXPECT_EQ(dock->approval().detail, "touch made-by-tool.txt");

  // The whole input opens before approving.
  ASSERT_TRUE(scene.click(QStringLiteral("approval-show-input:%1").arg(call)));
  settle(scene);
  EXPECT_TRUE(scene.item("approval-input")->isVisible());
  EXPECT_TRUE(dock->approval().full_input.contains("Make a file"));
  const QString out = QStringLiteral(QC_TRANSCRIPT_SHOTS);
  QDir().mkpath(out);
  scene.grab().save(out + "/real-approval.png");

  ASSERT_TRUE(scene.click(QStringLiteral("approval-approve:%1").arg(call)));
  ASSERT_TRUE(pump_until([&] {
    return std::any_of(session->items.begin(), session->items.end(), [](const TimelineItem& i) { return i.is<item::TurnEnd>(); });
  }));
  settle(scene);
  EXPECT_TRUE(std::filesystem::exists(project + "/made-by-tool.txt"));
  EXPECT_EQ(session->items[call].as<item::Tool>()->state, ToolState::Done);

  // The finished turn folds: its header shows, the tool call is hidden, the answer shows.
  auto* transcript = &transcript_model;
  // (The header rides on the turn's first item, here the call itself, whose own row is hidden.)
  EXPECT_EQ(transcript->display_row(call).kind, RowKind::Empty);
  std::size_t turn_end = 0;
  for (std::size_t i = 0; i < session->items.size(); ++i)
    if (session->items[i].is<item::TurnEnd>()) turn_end = i;
  EXPECT_NE(scene.item(QStringLiteral("turn-fold-toggle:%1").arg(turn_end)), nullptr);
  EXPECT_EQ(dock->card().toStdString(), "none");
  scene.grab().save(out + "/real-folded.png");
  const std::vector<std::size_t> shown = transcript->shown_items();

  // Restored from its record (as after a restart of the program), the thread shows the same rows.
  const SavedThread record = session->to_record();
  session->shutdown();
  auto restored = Session::restore(record, services);
  TranscriptModel again;
  again.set_session(restored.get());
  EXPECT_EQ(again.shown_items(), shown);
  for (std::size_t i : shown) EXPECT_EQ(again.display_row(i).kind, transcript->display_row(i).kind) << i;
}

}  // namespace
}  // namespace qc::transcript
