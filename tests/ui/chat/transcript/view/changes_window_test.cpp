// A turn's changes card and the changes panel in an offscreen window over a real repository:
// "Open diff", a file row, folding a file, the layouts and closing. Screenshots go to the
// build folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "git/git_sandbox.h"
#include "git/turn_snapshot.h"
#include "support/held_incubation.h"
#include "timeline_fixture.h"
#include "ui/changes/diff_line_item.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/qml_scene.h"

namespace qc::transcript {
namespace {

using namespace qc::test;
using metal::testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Transcript
import Quorline.Changes

Window {
    id: root
    width: 760; height: 560
    color: ActivePalette.window_bg
    property TurnDiffPanel panel: null
    property TranscriptModel transcript: null
    Binding { target: root.panel; property: "palette"; value: ActivePalette; when: root.panel !== null }
    Transcript {
        objectName: "transcript-view"
        anchors.fill: parent
        visible: !root.panel || !root.panel.open
        model: root.transcript
    }
    DiffView { anchors.fill: parent; visible: !!root.panel && root.panel.open; panel: root.panel }
}
)QML";

// A thread's transcript and diff panel, made and joined as its chat pane makes them, for the
// scene to show.
struct ChangesViews {
  TurnDiffPanel panel;
  TranscriptModel transcript;
  ChangesViews() {
    QObject::connect(&transcript, &TranscriptModel::openDiffRequested, &panel,
                     [this](int turn, const QString& path) { panel.openDiff(turn, path); });
  }
  void show(QmlScene& scene) {
    scene.root()->setProperty("panel", QVariant::fromValue(static_cast<QObject*>(&panel)));
    scene.root()->setProperty("transcript", QVariant::fromValue(static_cast<QObject*>(&transcript)));
  }
};

class ChangesWindow : public git::test::GitSandbox {
 protected:
  // A thread in `repo` whose one finished turn (its end is item 2) changed `changes`.
  static std::unique_ptr<Session> turn_session(const std::string& repo, const std::string& asked, TurnChanges changes) {
    auto s = idle_session();
    s->cwd = repo;
    add(*s, user(asked), assistant("Done."), turn_end(4000));
    s->turn_changes.push_back({2, std::move(changes)});
    s->notify();
    return s;
  }
};

void settle(QmlScene& scene) {
  (void)QQuickTest::qWaitForPolish(scene.window());
  QTest::qWait(20);
}

// The scene in Graphite and in Bone, for the build folder; it is left in Bone.
void shoot(QmlScene& scene, const QString& name) {
  const QString out = QStringLiteral(QC_TRANSCRIPT_SHOTS);
  QDir().mkpath(out);
  for (bool dark : {true, false}) {
    themes::ThemeSettings settings;
    settings.theme_mode = dark ? "dark" : "light";
    settings.dark_theme = "graphite";
    settings.light_theme = "bone";
    scene.theme().set_settings(settings);
    scene.theme().apply(dark);
    settle(scene);
    const QImage img = scene.grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + (dark ? "-dark" : "-light") + ".png"));
  }
}

TEST_F(ChangesWindow, OpenTheTurnsDiffFoldAFileAndClose) {
  const std::string repo = make_repo("r");
  write("r/src/parser.cpp", "int parse() {\n  return 0;\n}\n");
  write("r/README", "hello\n");
  auto index = git::SnapshotIndex::create();
  auto base = git::snapshot_tree(repo, index->path());
  write("r/src/parser.cpp", "int parse() {\n  return lex();\n}\n\nint lex() { return 1; }\n");
  write("r/README", "hello\nworld\n");
  auto head = git::snapshot_tree(repo, index->path());
  ASSERT_TRUE(base && head);

  auto s = turn_session(repo, "Split the lexer out", TurnChanges{*base, *head, {{"README", 1, 0}, {"src/parser.cpp", 3, 1}}});
  ChangesViews views;
  metal::ThemeState theme;
  QmlScene scene(kScene, QUrl(QStringLiteral("qrc:/test/Changes.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  views.show(scene);
  auto* panel = &views.panel;
  Settings settings;
  settings.diff_collapsed = false;
  settings.hide_whitespace = false;
  panel->set_settings_reader([&] { return settings; });
  panel->save_side_by_side = [](bool) {};
  panel->set_session(s.get());
  views.transcript.set_session(s.get());
  settle(scene);

  // Folders first: "src" folded above README; unfolding it shows its file one level in.
  ASSERT_NE(scene.item("change-2:1"), nullptr) << "the card lists the turn's files";
  shoot(scene, "changes-card");
  ASSERT_TRUE(scene.click("change-2:0"));
  settle(scene);
  EXPECT_TRUE(s->changes_folder_expanded(2, "src"));
  ASSERT_NE(scene.item("change-2:2"), nullptr);
  shoot(scene, "changes-card-unfolded");
  ASSERT_TRUE(scene.click("change-2:1"));
  ASSERT_TRUE(panel->is_open());
  EXPECT_EQ(panel->title().toStdString(), "src/parser.cpp");
  panel->close();
  settle(scene);
  ASSERT_TRUE(scene.click("changes-toggle-all:2"));
  EXPECT_FALSE(s->changes_folder_expanded(2, "src"));

  ASSERT_TRUE(scene.click("changes-open-diff:2"));
  ASSERT_TRUE(panel->is_open());
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->status_code() == 0; }, 5000));
  settle(scene);
  EXPECT_FALSE(scene.item("transcript-view")->isVisible());
  ASSERT_NE(scene.item("diff-file:1"), nullptr);
  shoot(scene, "diff-stacked");
  // Each line is one drawn item; a screen reader reads its text.
  QStringList read;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (qobject_cast<DiffLineItem*>(item))
      if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item)) read << a->text(QAccessible::Name);
    for (auto* child : item->childItems()) walk(child);
  };
  walk(scene.item("diff-scroll"));
  EXPECT_TRUE(read.contains("@@ -1,3 +1,5 @@")) << read.join('|').toStdString();
  EXPECT_TRUE(read.contains("  return lex();")) << read.join('|').toStdString();
  EXPECT_TRUE(read.contains("int lex() { return 1; }")) << read.join('|').toStdString();
  ASSERT_TRUE(scene.click("diff-file:0"));
  EXPECT_TRUE(panel->state()->collapsed.count("README"));
  ASSERT_TRUE(scene.click("diff-layout:1"));
  EXPECT_TRUE(panel->side_by_side());
  shoot(scene, "diff-side-by-side");
  ASSERT_TRUE(scene.click("close-diff"));
  EXPECT_FALSE(panel->is_open());
  settle(scene);
  EXPECT_TRUE(scene.item("transcript-view")->isVisible());
}

// The panel closes (its button, or another thread) while rows past the view are still being made:
// the list lets them go quietly, and a QML warning would fail the test. Opened again, every row is
// there.
TEST_F(ChangesWindow, ClosingWhileRowsAreMadeLetsThemGoQuietly) {
  const std::string repo = make_repo("r");
  auto index = git::SnapshotIndex::create();
  auto base = git::snapshot_tree(repo, index->path());
  std::vector<FileChange> files;
  for (int f = 0; f < 6; ++f) {
    std::string body;
    for (int l = 0; l < 40; ++l) body += "line " + std::to_string(l) + "\n";
    const std::string name = "f" + std::to_string(f) + ".txt";
    write("r/" + name, body);
    files.push_back({name, 40, 0});
  }
  auto head = git::snapshot_tree(repo, index->path());
  ASSERT_TRUE(base && head);
  auto s = turn_session(repo, "Write six files", TurnChanges{*base, *head, files});
  auto other = idle_session();
  const std::vector<std::pair<const char*, std::function<void(TurnDiffPanel&)>>> closings = {
      {"its button", [](TurnDiffPanel& p) { p.close(); }},
      {"another thread", [&](TurnDiffPanel& p) { p.set_session(other.get()); }},
  };
  for (const auto& [how, closing] : closings) {
    SCOPED_TRACE(how);
    HeldIncubation incubation;  // outlives the scene's engine
    ChangesViews views;
    metal::ThemeState theme;
    QmlScene scene(kScene, QUrl(QStringLiteral("qrc:/test/Changes.qml")), &theme);
    ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
    scene.engine().setIncubationController(&incubation);
    views.show(scene);
    auto* panel = &views.panel;
    Settings settings;
    settings.diff_collapsed = false;
    panel->set_settings_reader([&] { return settings; });
    panel->save_side_by_side = [](bool) {};
    auto open = [&] {
      panel->set_session(s.get());
      panel->open_diff(2, std::nullopt);
      ASSERT_TRUE(QTest::qWaitFor([&] { return panel->status_code() == 0; }, 5000));
      settle(scene);
      incubation.run();
      settle(scene);
    };
    ASSERT_NO_FATAL_FAILURE(open());
    QQuickItem* list = scene.item("diff-scroll");
    ASSERT_NE(list, nullptr);
    const int rows = panel->row_list().rowCount();
    ASSERT_GT(rows, 100);
    // As the wheel's move down stops, the list asks for the rows past the view, which wait.
    const QPoint centre(380, 300);
    for (int k = 0; k < 3; ++k) {
      QWheelEvent wheel(centre, scene.window()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(scene.window(), &wheel);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return incubation.incubatingObjectCount() > 0; }, 10000))
        << "no row is waiting to be made";
    closing(*panel);
    EXPECT_EQ(panel->row_list().rowCount(), 0);
    settle(scene);
    incubation.run();
    settle(scene);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(panel->row_list().rowCount(), rows);
    EXPECT_EQ(list->property("count").toInt(), rows);
  }
}

TEST_F(ChangesWindow, FoldingAFileFarDownKeepsTheListWhereItIs) {
  const std::string repo = make_repo("r");
  auto index = git::SnapshotIndex::create();
  auto base = git::snapshot_tree(repo, index->path());
  std::vector<FileChange> files;
  for (int f = 0; f < 30; ++f) {
    std::string body;
    for (int l = 0; l < 40; ++l) body += "line " + std::to_string(l) + "\n";
    const std::string name = "f" + std::string(f < 10 ? "0" : "") + std::to_string(f) + ".txt";
    write("r/" + name, body);
    files.push_back({name, 40, 0});
  }
  auto head = git::snapshot_tree(repo, index->path());
  ASSERT_TRUE(base && head);
  auto s = turn_session(repo, "Write thirty files", TurnChanges{*base, *head, files});
  ChangesViews views;
  metal::ThemeState theme;
  QmlScene scene(kScene, QUrl(QStringLiteral("qrc:/test/Changes.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  views.show(scene);
  auto* panel = &views.panel;
  Settings settings;
  settings.diff_collapsed = false;
  panel->set_settings_reader([&] { return settings; });
  panel->save_side_by_side = [](bool) {};
  panel->set_session(s.get());
  panel->open_diff(2, std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->status_code() == 0; }, 5000));
  settle(scene);
  QQuickItem* list = scene.item("diff-scroll");
  ASSERT_NE(list, nullptr);
  list->setProperty("contentY", 20 * 42 * 18);  // about the twentieth file
  settle(scene);
  const qreal y = list->property("contentY").toReal();
  QSignalSpy reset(&panel->row_list(), &QAbstractItemModel::modelReset);
  // The first file header in sight folds; the rows above it stay, so the view does not jump.
  int shown_file = -1;
  for (int f = 29; f >= 0; --f) {
    QQuickItem* header = scene.item(QStringLiteral("diff-file:%1").arg(f));
    if (header && header->isVisible() && header->mapToItem(list, QPointF(0, 0)).y() > 0) shown_file = f;
  }
  ASSERT_GT(shown_file, 10);
  ASSERT_TRUE(scene.click(QStringLiteral("diff-file:%1").arg(shown_file)));
  settle(scene);
  EXPECT_TRUE(panel->state()->collapsed.count(files[std::size_t(shown_file)].path));
  EXPECT_EQ(reset.count(), 0);
  EXPECT_NEAR(list->property("contentY").toReal(), y, 1.0);
  shoot(scene, "diff-folded-far-down");
}

}  // namespace
}  // namespace qc::transcript
