// The program's window at its smallest size with a panel beside the chat: what the chat column
// holds stays inside it, in reach, and nothing of the panel is drawn over it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "git/turn_snapshot.h"
#include "main/window/program_window.h"
#include "ui/browser/browser_feature.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "workspace/origin_repo.h"

namespace qc::ui {
namespace {

class NarrowWindow : public test::OriginRepoFixture {
 protected:
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;

  void SetUp() override {
    make_origin_repo();
    ws = std::make_unique<Workspace>(repo, services());
    ws->start();
    jobs.wait_idle();
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, test::ProgramWindowOptions{}, 820, 520);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    settle();
  }
  void TearDown() override {
    window.reset();
    ws.reset();
    jobs.wait_idle();
  }

  void settle() { window->scene().settle(); }
  QQuickItem* item(const char* name) { return window->scene().item(QString::fromLatin1(name)); }
  // An element's box in the window.
  QRectF box(const char* name) {
    QQuickItem* i = item(name);
    return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
  }
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    const QImage img = window->scene().grab();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.save(out + "/" + name + ".png"));
  }
};

TEST_F(NarrowWindow, TheDiffToolbarKeepsItsTitleAndCloseButtonBesideTheBrowser) {
  // A turn that changed two files, its diff open in the chat, the browser beside it.
  auto index = git::SnapshotIndex::create();
  auto base = git::snapshot_tree(repo, index->path());
  test::write_text(std::filesystem::path(repo) / "README", "r\nmore\n");
  test::write_text(std::filesystem::path(repo) / "src/parser.cpp", "int parse() { return 0; }\n");
  auto head = git::snapshot_tree(repo, index->path());
  ASSERT_TRUE(base && head);
  Session* s = ws->active();
  ASSERT_TRUE(s);
  s->items.clear();
  s->turn_changes.push_back({2, TurnChanges{*base, *head, {{"README", 1, 0}, {"src/parser.cpp", 1, 0}}}});
  test::add(*s, test::user("Split the parser out"), test::assistant("Done."), test::turn_end(4000));
  settle();
  chat::ChatPane* pane = window->chat();
  ASSERT_TRUE(pane);
  transcript::TurnDiffPanel& diff = pane->diff_panel();
  diff.open_diff(2, std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return diff.status_code() == 0; }, 30000));
  window->frame().set_surface(std::string(kBrowserSurface));
  settle();
  ASSERT_TRUE(window->scene().shown("browser-panel"));
  ASSERT_TRUE(window->scene().shown("diff-toolbar"));
  shoot("narrow-diff-beside-browser");

  const QRectF column = box("chat-column");
  const QRectF panel = box("right-panel-host");
  EXPECT_GT(panel.width(), 0);
  EXPECT_LE(column.right(), panel.left());
  for (const char* part : {"diff-toolbar", "diff-title", "close-diff"}) {
    const QRectF b = box(part);
    EXPECT_GT(b.width(), 0) << part;
    EXPECT_TRUE(column.contains(b)) << part << " ends at " << b.right() << ", the chat at " << column.right();
  }
  // The title keeps room to be read.
  EXPECT_GE(box("diff-title").width(), 60);
  // With the chat's whole width again, every part of the toolbar is back.
  window->frame().set_surface(std::nullopt);
  settle();
  for (const char* part : {"diff-toggle-all", "diff-whitespace", "diff-layout", "diff-title", "close-diff"}) {
    EXPECT_TRUE(window->scene().shown(part)) << part;
    EXPECT_TRUE(box("chat-column").contains(box(part))) << part;
  }
  // And the close button still closes it.
  ASSERT_TRUE(window->scene().click("close-diff"));
  EXPECT_FALSE(diff.is_open());
}

}  // namespace
}  // namespace qc::ui
