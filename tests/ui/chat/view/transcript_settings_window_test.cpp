// The transcript's settings reach a thread that is shown: fold_turns and show_costs changed
// through a settings service, relayed by the workspace as the app does, fold and unfold the
// finished turn and show or hide its cost, in an offscreen window.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <vector>

#include "settings/settings_service.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "ui/chat/transcript/view/transcript_model.h"
#include "ui/metal/qml_scene.h"
#include "window_helpers.h"
#include "workspace/workspace_fixture.h"

namespace qc::chat::test {
namespace {

using namespace qc::test;

// The delegates the list shows now, one per row of its model: the list reuses delegates, so
// one that left for the pool still holds what it last showed.
std::vector<QQuickItem*> live_rows(QQuickItem* list) {
  std::vector<QQuickItem*> out;
  const int count = list->property("count").toInt();
  for (int row = 0; row < count; ++row) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
    if (item) out.push_back(item);
  }
  return out;
}

// The visible item under `root` whose property holds `text` (or, with `part`, contains it).
QQuickItem* shown_under(QQuickItem* root, const char* property, const QString& text, bool part = false) {
  for (QQuickItem* child : root->childItems()) {
    if (!child->isVisible()) continue;
    const QString value = child->property(property).toString();
    if (part ? value.contains(text) : value == text) return child;
    if (QQuickItem* found = shown_under(child, property, text, part)) return found;
  }
  return nullptr;
}

QQuickItem* shown_in(const std::vector<QQuickItem*>& rows, const char* property, const QString& text,
                     bool part = false) {
  for (QQuickItem* row : rows)
    if (QQuickItem* found = shown_under(row, property, text, part)) return found;
  return nullptr;
}

class TranscriptSettings : public WorkspaceFixture {
 protected:
  void SetUp() override { settings_store::reset_for_tests(); }
  void TearDown() override {
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
};

TEST_F(TranscriptSettings, FoldTurnsAndShowCostsTakeEffectInAShownThread) {
  settings::SettingsService service(jobs);
  Workspace workspace(std::nullopt, services());
  QObject::connect(&service, &settings::SettingsService::changed, &workspace, &Workspace::settings_changed);
  auto session = idle_session();
  // One finished turn: its work (the reply before the call, the call) folds behind its header;
  // the answer stays.
  add(*session, user("Make the build green"), assistant("Let me look at the build."),
      tool("Bash", R"({"command":"make test","description":"Run the tests"})"), assistant("Fixed the flags."),
      turn_end(12500, 0.03));

  metal::ThemeState theme;
  ChatPane pane(&workspace, session.get(), nullptr, nullptr);
  ChatScene scene(pane, 640, QUrl(QStringLiteral("qrc:/test/ChatScene.qml")), &theme);
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  settle(scene);

  QQuickItem* list = scene.item("transcript");
  ASSERT_NE(list, nullptr);
  auto* rows = qobject_cast<transcript::TranscriptModel*>(list->property("model").value<QObject*>());
  ASSERT_NE(rows, nullptr);
  // Folded, the turn lists its header and its answer only, the header's chevron pointing right.
  const auto folded = [&] {
    const bool work_listed = rows->rowOfItem(1) >= 0 && rows->rowOfItem(2) >= 0;
    QQuickItem* header = shown_in(live_rows(list), "objectName", "turn-fold:4");
    const bool chevron_right = header && shown_under(header, "source", "chevron-right", true);
    EXPECT_NE(work_listed, chevron_right) << "the header's chevron tells the fold state";
    return !work_listed;
  };
  const auto cost_shown = [&] { return shown_in(live_rows(list), "text", "$0.0300") != nullptr; };
  ASSERT_TRUE(shown_in(live_rows(list), "objectName", "turn-fold:4")) << "the turn's header";
  ASSERT_TRUE(shown_in(live_rows(list), "text", "Fixed the flags.")) << "the answer";
  EXPECT_TRUE(folded()) << "fold_turns is on by default";
  EXPECT_TRUE(cost_shown()) << "show_costs is on by default";

  service.update([](Settings& s) { s.fold_turns = false; });
  settle(scene);
  EXPECT_FALSE(folded()) << "with fold_turns off the turn opens";
  EXPECT_TRUE(cost_shown());

  service.update([](Settings& s) { s.show_costs = false; });
  settle(scene);
  EXPECT_FALSE(cost_shown()) << "with show_costs off the header shows no cost";
  EXPECT_FALSE(folded());

  // The user folds the open turn by its header; turning fold_turns on again flips it open.
  QQuickItem* toggle = shown_in(live_rows(list), "objectName", "turn-fold-toggle:4");
  ASSERT_NE(toggle, nullptr);
  QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                    toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
  settle(scene);
  EXPECT_TRUE(folded());
  service.update([](Settings& s) {
    s.fold_turns = true;
    s.show_costs = true;
  });
  settle(scene);
  EXPECT_FALSE(folded()) << "the toggled turn flips with the setting";
  EXPECT_TRUE(cost_shown());
}

}  // namespace
}  // namespace qc::chat::test
