// The browser panel over the real agent-browser and chromium, on pages served from 127.0.0.1:
// an address opens and the panel goes live with the page's picture and address; its own
// commands leave the agent's light off while the same command from the tool's command line
// lights it; the page takes the viewport's size and scale; a click through a letterboxed
// viewport hits the button at its page position; keys and a two-line paste land in a text
// field; the watch sees the session come and go; deleting the thread closes its daemon.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "browser/browser_command.h"
#include "browser/browser_tool.h"
#include "browser/browser_watch.h"
#include "modules/module_host.h"
#include "support/event_pump.h"
#include "ui/browser/browser_module.h"
#include "ui/browser/browser_panel.h"
#include "ui/browser/real_browser.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

using test::PageServer;
using test::RealBrowserEnv;
using qc::test::pump_until;

constexpr const char* kPage = R"(<!doctype html>
<html><head><title>form</title><style>body{margin:0;background:#fff}</style></head><body>
<button id="b" style="position:absolute;left:600px;top:300px;width:160px;height:80px"
  onclick="document.title='clicked'">Go</button>
<textarea id="t" style="position:absolute;left:40px;top:40px;width:300px;height:120px"></textarea>
<a id="next" href="/second.html" style="position:absolute;left:40px;top:600px">next</a>
</body></html>)";

// What waits on the tool, chromium or the stream: a bound only a broken peer reaches, since each
// look at the page starts the tool's program, which a loaded machine makes slow.
constexpr int kPageBound = 120000;

// Polls without running the event loop, so nothing the UI thread has scheduled goes meanwhile.
template <class Pred>
bool poll_until(Pred done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class RealBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env.ready()) {
      REQUIRE_PEER(env.peer, "agent-browser");
      GTEST_SKIP() << "chromium is not installed";
    }
    std::ofstream(env.tree.path("pages") + "/form.html") << kPage;
  }
  void TearDown() override {
    // A command still queued would start the daemon again after its close.
    jobs.wait_idle();
    for (const std::string& s : sessions) browser::close_browser_session(s);
  }

  RealBrowserEnv env;
  std::string pages = env.tree.dir("pages");
  PageServer server{pages};
  jobs::Jobs jobs;
  std::vector<std::string> sessions;
};

TEST_F(RealBrowser, ThePanelAndTheUserDriveThePage) {
  std::ofstream(pages + "/second.html") << "<title>second</title><p>two</p>";
  auto now = std::chrono::steady_clock::now();
  QString clipboard = "x\r\ny";
  BrowserPanelServices services;
  services.jobs = &jobs;
  services.now = [&now] { return now; };
  services.clipboard_text = [&clipboard] { return clipboard; };
  BrowserPanel panel("real-1", services);
  const std::string session = panel.session_name();
  sessions.push_back(session);
  ASSERT_EQ(panel.status(), BrowserStatus::Starting);
  panel.set_active(true);
  ASSERT_TRUE(pump_until([&] { return panel.status() == BrowserStatus::NoPage; }, kPageBound));

  // An address opens; the panel goes live with the picture and the page's address.
  panel.submit_address(QString::fromStdString("127.0.0.1:" + std::to_string(server.port()) + "/form.html"));
  EXPECT_EQ(panel.address().toStdString(), server.url("/form.html"));
  ASSERT_TRUE(pump_until([&] { return panel.has_frame(); }, kPageBound)) << panel.error_text().toStdString();
  EXPECT_EQ(panel.status(), BrowserStatus::Live);
  ASSERT_TRUE(pump_until([&] { return panel.address().toStdString() == server.url("/form.html"); }, kPageBound));
  EXPECT_FALSE(panel.error());

  // The page takes the viewport's size and the window's scale, after the pause.
  panel.on_viewport_bounds(QRectF(0, 0, 1280, 720), 1.5);
  ASSERT_TRUE(pump_until([&] { return panel.last_viewport().has_value(); }, kPageBound));
  ASSERT_TRUE(pump_until([&] { return env.eval(session, "innerWidth") == 1280; }, kPageBound));
  EXPECT_EQ(env.eval(session, "innerHeight"), 720);
  EXPECT_EQ(env.eval(session, "devicePixelRatio"), 1.5);
  ASSERT_TRUE(pump_until([&] { return panel.frame() && panel.frame()->device_width == 1280; }, kPageBound));
  env.eval(session, "window.beforeReload = 1");

  // The panel's own commands leave the agent's light off (the test's own command-line calls
  // above lit it: they are somebody else's).
  pump_until([] { return false; }, 500);
  now += std::chrono::seconds(4);
  EXPECT_FALSE(panel.agent_lit());
  panel.reload();
  pump_until([] { return false; }, 1500);
  EXPECT_FALSE(panel.agent_lit()) << "the reload's echo is the panel's own";
  // The click below needs the reloaded page: one still loading on a busy machine drops it.
  ASSERT_TRUE(pump_until([&] {
    return env.eval(session, "typeof window.beforeReload") == "undefined" &&
           env.eval(session, "document.readyState") == "complete";
  }, kPageBound));

  // A click through a letterboxed viewport: the 1280 by 720 picture in 640 by 480 at (100, 50)
  // has bars of 60 above and below; the button's centre (680, 340) is at (440, 280). The click
  // goes out before the page takes the new size: the title is read without the event loop, so
  // the size, which waits on it, goes only after the click landed.
  panel.on_viewport_bounds(QRectF(100, 50, 640, 480), 1.5);
  panel.viewport_mouse_down(browser::MouseButtonName::Left, 1, 0, QPointF(440, 280));
  panel.viewport_mouse_up(browser::MouseButtonName::Left, 1, 0, QPointF(440, 280));
  ASSERT_TRUE(poll_until([&] { return env.cli(session, {"get", "title"})["title"] == "clicked"; }, kPageBound));

  // Keys and a two-line paste land in the text field.
  panel.on_viewport_bounds(QRectF(0, 0, 1280, 720), 1.5);
  ASSERT_TRUE(pump_until([&] { return env.eval(session, "innerWidth") == 1280; }, kPageBound));
  ASSERT_TRUE(pump_until([&] { return panel.frame() && panel.frame()->device_width == 1280; }, kPageBound));
  panel.viewport_mouse_down(browser::MouseButtonName::Left, 1, 0, QPointF(190, 100));
  panel.viewport_mouse_up(browser::MouseButtonName::Left, 1, 0, QPointF(190, 100));
  panel.viewport_key("a", "a", 0, true);
  panel.viewport_key("a", "a", 0, false);
  panel.viewport_key("b", "B", browser::kShift, true);
  panel.viewport_key("b", "B", browser::kShift, false);
  panel.viewport_key("v", "v", browser::kControl, true);
  panel.viewport_key("v", "v", browser::kControl, false);
  ASSERT_TRUE(pump_until([&] { return env.cli(session, {"get", "value", "#t"})["value"] == "aBx\ny"; }, kPageBound))
      << env.cli(session, {"get", "value", "#t"}).dump();

  // The same command from the tool's command line is the agent's: the light is on for 4 s.
  env.cli(session, {"open", server.url("/second.html")});
  ASSERT_TRUE(pump_until([&] { return panel.agent_lit(); }, kPageBound));
  ASSERT_TRUE(pump_until([&] { return panel.address().toStdString() == server.url("/second.html"); }, kPageBound));
  now += std::chrono::seconds(4);
  EXPECT_FALSE(panel.agent_lit());

  // Back and forward from the panel: the page moves, the light stays off.
  panel.back();
  ASSERT_TRUE(pump_until([&] { return panel.address().toStdString() == server.url("/form.html"); }, kPageBound));
  panel.forward();
  ASSERT_TRUE(pump_until([&] { return panel.address().toStdString() == server.url("/second.html"); }, kPageBound));
  pump_until([] { return false; }, 800);
  EXPECT_FALSE(panel.agent_lit());
  env.cli(session, {"back"});
  ASSERT_TRUE(pump_until([&] { return panel.agent_lit(); }, kPageBound));

  // A failed command shows its message.
  panel.submit_address("http://127.0.0.1:1/");
  ASSERT_TRUE(pump_until([&] { return panel.error().has_value(); }, kPageBound));
  EXPECT_FALSE(panel.error()->empty());
}

// The agent opened a page before the panel was made: once it connects, the address field shows
// the page's address without waiting for the next navigation, and asking for it is not the agent.
TEST_F(RealBrowser, APageOpenedBeforeThePanelShowsItsAddressOnceItConnects) {
  const std::string session = browser::session_name("real-2");
  sessions.push_back(session);
  ASSERT_TRUE(env.cli(session, {"open", server.url("/form.html")}).is_object());
  auto now = std::chrono::steady_clock::now();
  BrowserPanelServices services;
  services.jobs = &jobs;
  services.now = [&now] { return now; };
  BrowserPanel panel("real-2", services);
  panel.set_active(true);
  ASSERT_TRUE(pump_until([&] { return panel.status() == BrowserStatus::Live; }, kPageBound)) << panel.error_text().toStdString();
  ASSERT_TRUE(pump_until([&] { return panel.address().toStdString() == server.url("/form.html"); }, kPageBound))
      << panel.address().toStdString();
  EXPECT_FALSE(panel.error());
  // The question's echo, if the stream shows one, is the panel's own.
  pump_until([] { return false; }, 1500);
  EXPECT_FALSE(panel.agent_lit());
}

class RealBrowserThreads : public qc::test::WorkspaceFixture {
 protected:
  void SetUp() override {
    if (!env.ready()) {
      REQUIRE_PEER(env.peer, "agent-browser");
      GTEST_SKIP() << "chromium is not installed";
    }
    std::ofstream(pages + "/form.html") << kPage;
  }
  RealBrowserEnv env;
  std::string pages = env.tree.dir("pages");
  PageServer server{pages};
};

TEST_F(RealBrowserThreads, TheWatchSeesTheSessionAndDeletingTheThreadClosesIt) {
  const std::filesystem::path project = root.path() / "app";
  std::filesystem::create_directories(project);
  // The browser module's hook, as the program registers it.
  modules::ModuleHost pool;
  pool.emplace<ThreadHooks>(browser_thread_hooks(jobs));
  auto ws = std::make_unique<Workspace>(project.string(), [this, &pool] {
    WorkspaceServices s = services();
    s.modules = &pool;
    return s;
  }());
  ws->start();
  jobs.wait_idle();
  Session* thread = ws->active();
  ASSERT_TRUE(thread);
  const std::string id = thread->id;
  const std::string session = browser::session_name(id);

  browser::BrowserWatch watch(jobs, env.socket_dir, 100);
  EXPECT_FALSE(watch.thread_live(id));
  ASSERT_TRUE(env.cli(session, {"open", server.url("/form.html")}).is_object());
  ASSERT_TRUE(pump_until([&] { return watch.thread_live(id); }, kPageBound));
  const auto pid = browser::parse_pid_text(
      [&] {
        std::ifstream f(env.socket_dir + "/" + session + ".pid");
        return std::string(std::istreambuf_iterator<char>(f), {});
      }());
  ASSERT_TRUE(pid);

  ws->delete_thread(thread);
  ASSERT_TRUE(pump_until([&] { return !browser::process_alive(*pid); }, kPageBound));
  ASSERT_TRUE(pump_until([&] { return !watch.thread_live(id); }, kPageBound));
  jobs.wait_idle();
}

}  // namespace
}  // namespace qc::ui
