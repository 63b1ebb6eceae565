// The browser panel in an offscreen window, by element id: its states and what each shows, the
// toolbar enabled only while live, the error line until the next address, the install hint and
// its copy button, the address field and the keys after it, the agent's light, the page's size
// sent after a pause, and the resize handle's floor and shared width.

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include <fstream>

#include "browser/browser_tool.h"
#include "ui/browser/browser_fixture.h"
#include "ui/workspace/chat_header_model.h"

namespace qc::ui {
namespace {

using browser::BrowserEvent;
using Kind = BrowserEvent::Kind;
using test::BrowserWindow;

TEST_F(BrowserWindow, EachStateShowsItsNoticeAndTheToolbarWorksOnlyWhileLive) {
  open();
  // Its stream's first report may come in the first settle (no daemon: "no page"), so the starting
  // state is read before any of its events is delivered.
  scene->frame().set_surface(std::string(kBrowserSurface));
  BrowserPanel* panel = qobject_cast<BrowserPanel*>(scene->frame().panel_model(kBrowserSurface));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->status(), BrowserStatus::Starting);
  scene->settle();
  ASSERT_TRUE(shown("browser-panel"));
  EXPECT_EQ(panel->session_name(), browser::session_name(first->id));
  if (panel->status() == BrowserStatus::Starting) {
    EXPECT_TRUE(shown("browser-starting"));
    shot("starting");
  }
  for (const char* b : {"browser-back", "browser-forward", "browser-reload"}) EXPECT_FALSE(enabled_button(b)) << b;
  EXPECT_TRUE(enabled_button("browser-close"));
  EXPECT_EQ(item("browser-close")->property("tooltip").toString(), "Close browser (Ctrl+Shift+J)");
  EXPECT_EQ(item("browser-address")->property("placeholderText").toString(), "Type a URL");

  // No daemon in the socket folder: the stream reports it, and the panel has no page.
  ASSERT_TRUE(qc::test::pump_until([&] { return panel->status() == BrowserStatus::NoPage; }, 60000));
  scene->settle();
  EXPECT_TRUE(shown("browser-no-page"));
  EXPECT_EQ(item("browser-no-page")->property("text").toString(), "NO PAGE YET");
  EXPECT_FALSE(shown("browser-starting"));
  shot("no-page");

  panel->apply_events({{Kind::Status, true, {}}});
  scene->settle();
  for (const char* b : {"browser-back", "browser-forward", "browser-reload"}) EXPECT_TRUE(enabled_button(b)) << b;
  EXPECT_TRUE(shown("browser-starting")) << "live before the first frame: the start-up notice";
  panel->apply_events({{Kind::Disconnected, false, {}}});
  scene->settle();
  EXPECT_FALSE(enabled_button("browser-back"));

  // The close button hides it for this thread only.
  ASSERT_TRUE(scene->click("browser-close"));
  EXPECT_FALSE(shown("browser-panel"));
  EXPECT_EQ(scene->frame().current_surface(), std::nullopt);
}

TEST_F(BrowserWindow, AMissingToolShowsTheInstallHintAndCheckAgainLooksAgain) {
  tool.reset();
  open();
  BrowserPanel* panel = show_browser();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->status(), BrowserStatus::ToolMissing);
  ASSERT_TRUE(shown("browser-missing"));
  EXPECT_TRUE(shown("browser-retry"));
  EXPECT_FALSE(enabled_button("browser-reload"));
  shot("tool-missing");
  ASSERT_TRUE(scene->click("copy-install"));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].toUtf8().size(), 53);
  EXPECT_EQ(copied[0], "npm install -g agent-browser && agent-browser install");

  // Installed meanwhile: "Check again" finds it.
  tool = "/bin/true";
  ASSERT_TRUE(scene->click("browser-retry"));
  EXPECT_NE(panel->status(), BrowserStatus::ToolMissing);
  EXPECT_TRUE(shown("browser-starting") || shown("browser-no-page"));
  EXPECT_FALSE(shown("browser-retry"));
}

TEST_F(BrowserWindow, TheErrorLineStaysUntilTheNextAddressWhichTakesTheKeysToThePage) {
  open();
  BrowserPanel* panel = show_browser();
  ASSERT_TRUE(panel);
  panel->apply_events({{Kind::CommandFailed, false, "net::ERR_CONNECTION_REFUSED"}});
  scene->settle();
  ASSERT_TRUE(shown("browser-error"));
  EXPECT_EQ(item("browser-error")->property("text").toString(), "net::ERR_CONNECTION_REFUSED");
  panel->restart();
  scene->settle();
  EXPECT_TRUE(shown("browser-error")) << "a restart keeps it";
  shot("error-line");

  // Blank: nothing happens, the keys stay in the field.
  ASSERT_TRUE(scene->click("browser-address"));
  scene->type("   ");
  scene->key(Qt::Key_Return);
  EXPECT_TRUE(shown("browser-error"));
  EXPECT_EQ(scene->window()->activeFocusItem(), item("browser-address"));

  item("browser-address")->setProperty("text", QString());
  scene->type("localhost:8000/a");
  scene->key(Qt::Key_Return);
  EXPECT_FALSE(shown("browser-error"));
  EXPECT_EQ(item("browser-address")->property("text").toString(), "http://localhost:8000/a");
  EXPECT_EQ(scene->window()->activeFocusItem(), item("browser-viewport"));
  const auto pending = panel->session().shared()->pending_commands.snapshot();
  ASSERT_FALSE(pending.empty());
  EXPECT_EQ(pending.back().action, "navigate");

  // The page's address replaces the field's text unless the user is typing in it.
  panel->apply_events({{Kind::Url, false, "http://localhost:8000/b"}});
  scene->settle();
  EXPECT_EQ(item("browser-address")->property("text").toString(), "http://localhost:8000/b");
  // A mark that reverses what follows it shows as itself.
  panel->apply_events({{Kind::Url, false, "http://localhost:8000/b\xe2\x80\xae" "fdp.exe"}});
  scene->settle();
  EXPECT_EQ(item("browser-address")->property("text").toString(), "http://localhost:8000/b%E2%80%AEfdp.exe");
  panel->apply_events({{Kind::Url, false, "http://localhost:8000/b"}});
  scene->settle();
  ASSERT_TRUE(scene->click("browser-address"));
  scene->type("x");
  panel->apply_events({{Kind::Url, false, "http://localhost:8000/c"}});
  scene->settle();
  EXPECT_EQ(item("browser-address")->property("text").toString(), "http://localhost:8000/bx");
}

TEST_F(BrowserWindow, TheAgentsLightShowsForFourSecondsAfterItsLastCommand) {
  auto now = std::chrono::steady_clock::now();
  open();
  BrowserPanel* panel = show_browser();
  ASSERT_TRUE(panel);
  // A panel with the test's clock, beside the window's.
  BrowserPanelServices services;
  services.jobs = &jobs;
  services.stream_config = [] { return browser::StreamConfig(); };
  services.now = [&now] { return now; };
  BrowserPanel timed("t-clock", services);
  EXPECT_FALSE(timed.agent_lit());
  timed.apply_events({{Kind::Command, false, "navigate"}});
  EXPECT_TRUE(timed.agent_lit());
  now += std::chrono::seconds(3);
  timed.apply_events({{Kind::Command, false, "click"}});
  now += std::chrono::milliseconds(3900);
  EXPECT_TRUE(timed.agent_lit()) << "on until 4 s after the second";
  now += std::chrono::milliseconds(100);
  EXPECT_FALSE(timed.agent_lit());

  panel->apply_events({{Kind::Command, false, "navigate"}});
  scene->settle();
  EXPECT_TRUE(shown("browser-agent"));
  shot("agent-light");
}

TEST_F(BrowserWindow, TheResizeHandleHasAFloorAndOneWidthForEveryThread) {
  open(1600, 900);
  BrowserPanel* panel = show_browser();
  ASSERT_TRUE(panel);
  QQuickItem* root = item("browser-panel");
  QQuickItem* handle = item("browser-resize");
  ASSERT_TRUE(root && handle);
  const qreal body = scene->frame().body_width();
  EXPECT_NEAR(root->width(), std::max(420.0, body * 0.45), 1.0);

  const auto drag_to = [&](qreal x) {
    const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mousePress(scene->window(), Qt::LeftButton, {}, from);
    QTest::mouseMove(scene->window(), QPoint(int(x), from.y()));
    QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, QPoint(int(x), from.y()));
    scene->settle();
  };
  const qreal right = root->mapToScene(QPointF(root->width(), 0)).x();
  drag_to(right - 700);
  EXPECT_NEAR(root->width(), 700, 2);
  shot("wide");
  drag_to(right - 100);  // past the floor
  EXPECT_EQ(feature->dragged_width(), 420);
  EXPECT_NEAR(root->width(), 420, 1);

  // The other thread's panel takes the same width.
  ws->focus_thread(0, second);
  scene->settle();
  BrowserPanel* other = show_browser();
  ASSERT_TRUE(other);
  EXPECT_NE(other, panel);
  EXPECT_NEAR(item("browser-panel")->width(), 420, 1);
  EXPECT_TRUE(other->active());
  EXPECT_FALSE(panel->active()) << "a hidden thread's panel holds no connection";

  // A narrow window: the chat keeps its 360 px.
  EXPECT_EQ(browser_panel_width(std::nullopt, 700), 340);
  EXPECT_EQ(browser_panel_width(1000.0, 1200), 840);
  EXPECT_EQ(browser_panel_width(std::nullopt, 2000), 900);
}

TEST_F(BrowserWindow, ThePagesSizeGoesAfterItStayedAndOnlyWhileLiveAndShown) {
  open();
  BrowserPanel* panel = show_browser();
  ASSERT_TRUE(panel);
  panel->apply_events({{Kind::Status, true, {}}});
  panel->on_viewport_bounds(QRectF(10, 10, 199.4, 600), 1.5);
  EXPECT_FALSE(panel->viewport_wait_pending()) << "199.4 rounds to 199";
  panel->on_viewport_bounds(QRectF(10, 10, 199.5, 600), 1.5);
  EXPECT_TRUE(panel->viewport_wait_pending()) << "199.5 rounds to 200";
  panel->on_viewport_bounds(QRectF(10, 10, 640.5, 480.49), 1.5);
  qc::test::pump_until([] { return false; }, 200);
  EXPECT_FALSE(panel->last_viewport()) << "still waiting";
  ASSERT_TRUE(qc::test::pump_until([&] { return panel->last_viewport().has_value(); }, 60000));
  EXPECT_EQ(*panel->last_viewport(), std::make_pair(641u, 480u));
  const auto pending = panel->session().shared()->pending_commands.snapshot();
  ASSERT_FALSE(pending.empty());
  EXPECT_EQ(pending.back().action, "viewport");

  // Moved, same size: nothing new.
  panel->on_viewport_bounds(QRectF(40, 10, 640.5, 480.49), 1.5);
  EXPECT_FALSE(panel->viewport_wait_pending());
  // Hidden: nothing, even when the size changes; shown again it waits for the next change.
  panel->set_active(false);
  panel->on_viewport_bounds(QRectF(40, 10, 700, 500), 1.5);
  EXPECT_FALSE(panel->viewport_wait_pending());
  panel->set_active(true);
  EXPECT_FALSE(panel->viewport_wait_pending());
  // Not live: nothing.
  panel->apply_events({{Kind::Disconnected, false, {}}});
  panel->on_viewport_bounds(QRectF(40, 10, 800, 500), 1.5);
  EXPECT_FALSE(panel->viewport_wait_pending());
}

}  // namespace
}  // namespace qc::ui

namespace qc::ui {
namespace {

TEST_F(BrowserWindow, TheHeaderLightsWhileTheThreadsBrowserIsLiveBehindAnotherPanel) {
  browser::BrowserWatch live(jobs, socket_dir.string(), 50);
  watch = &live;
  open();
  ChatHeaderModel& header = scene->frame().header();
  EXPECT_FALSE(header.live_on());
  std::ofstream(socket_dir / (browser::session_name(first->id) + ".pid")) << ::getpid();
  ASSERT_TRUE(qc::test::pump_until([&] { return header.live_on(); }, 60000));
  // Its own panel in front: the panel shows the page, the light has nothing to add.
  show_browser();
  EXPECT_FALSE(header.live_on());
  scene->frame().set_surface(std::nullopt);
  scene->settle();
  EXPECT_TRUE(header.live_on());
  // Another thread has no live browser.
  ws->focus_thread(0, second);
  scene->settle();
  EXPECT_FALSE(header.live_on());
  scene.reset();  // before the watch goes
}

}  // namespace
}  // namespace qc::ui

namespace qc::ui {
namespace {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Each frame becomes the viewport's texture in place of the last one: many large frames leave the
// memory where one does.
TEST_F(BrowserWindow, FramesReplaceEachOthersTexture) {
  open();
  BrowserPanel* panel = show_browser();
  ASSERT_TRUE(panel);
  const auto feed = [&](int n) {
    for (int i = 0; i < n; ++i) {
      browser::StreamFrame f;
      f.image = QImage(1920, 1080, QImage::Format_RGB32);
      f.image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
      f.image_width = 1920;
      f.image_height = 1080;
      f.device_width = 1920;
      f.device_height = 1080;
      f.serial = std::uint64_t(i + 1);
      browser::hand_over(*panel->session().shared(), std::move(f));
      panel->apply_events({{Kind::FrameReady, false, {}}});
      scene->settle();
    }
  };
  feed(5);
  ASSERT_TRUE(shown("browser-viewport"));
  EXPECT_FALSE(shown("browser-notice"));
  const long before = resident_kib();
  feed(60);  // 60 frames of 8 MB
  EXPECT_LT(resident_kib() - before, 100 * 1024) << "KiB more after 60 frames";
  shot("frames");
}

}  // namespace
}  // namespace qc::ui
