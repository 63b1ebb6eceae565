// A linked machine's devices in a thread of that machine, over real link ends on loopback: the
// host's workspace serves its threads and relays device screens from its link port to its device
// hub (the stand-in hub, whose simulator helper sends flat grey pictures, level 30 + 40 N for
// picture N); the client's mirror thread gets a device panel over the host's devices, under the
// host's name, and its device tab goes live with the host's pictures, painted and read back.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <cmath>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "device/device_watch.h"
#include "device/host/agent_daemon.h"
#include "device/link/device_news_push.h"
#include "device/link/device_state_push.h"
#include "device/link/linked_device_states.h"
#include "device/link/machine_devices.h"
#include "device/mod/hub/device_operations.h"
#include "device/stand_in_hub/stand_in.h"
#include "device/stream/stream_fixture.h"
#include "json/json.h"
#include "modules/module_host.h"
#include "remote/host/remote_host.h"
#include "remote/workspace/remote_fixture.h"
#include "session/session.h"
#include "settings/settings_service.h"
#include "ui/device/devices_feature.h"
#include "ui/device/floating_device.h"
#include "ui/device/mirror_device_news.h"
#include "ui/device/panel_body.h"
#include "ui/device/tab_view.h"
#include "ui/device/view/device_screen.h"
#include "ui/device/view/device_view.h"
#include "ui/device/view/linked_device_calls.h"
#include "ui/surfaces/surfaces_feature.h"
#include "ui/workspace/frame_scene.h"
#include "workspace/module_hooks.h"

namespace qc::ui {
namespace {

constexpr int kPictures = 6;

// The host's simulator as its own records name it.
device::DeviceSummary simulator() {
  return {"local", "SIM-1", device::Platform::Ios, "iPhone 15", "17.2", true, false};
}
int grey_of(int picture) { return 30 + 40 * picture; }

class LinkedDevice : public remote::test::RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    make_pictures();
    // The host's device host over the stand-in hub: iOS offered, so that its simulator helper
    // serves the screen; the hub alone, no agent daemon.
    stand_in.set_flags({true, false, true});
    std::string sim = R"({"devices":{"simulators":[{"id":"SIM-1","name":"iPhone 15","version":"17.2",)"
                      R"("platform":"ios","booted":true}],"emulators":[]},"simulator":{"fps":15,"frames":[)";
    for (int i = 0; i < kPictures; ++i) sim += (i ? ",\"" : "\"") + picture(i).string() + "\"";
    test::write_file(stand_in.script(), sim + "]}}");
    device::HostServices hs = stand_in.services();
    hs.platforms = [] {
      return std::vector<device::PlatformAvailability>{{device::Platform::Ios, true, std::nullopt},
                                                       {device::Platform::Android, true, std::nullopt}};
    };
    hs.env.set("NODE_PATH", test::find_npm_library("ws", "ws").program);
    device_host = std::make_unique<device::DeviceHost>(hs);
    host_watch.install(*device_host);

    // The client first, over the empty data folder: the thread written next is the host's.
    start_remote();
    remote::test::make_repo(project);
    auto t = test::thread_record("t1", project.string(), 2);
    t.updated = wall;
    write_thread(t);
    host_pool.emplace<ThreadHooks>(remote::test::host_side_hooks(host_remote));
    WorkspaceServices ws = services();
    ws.modules = &host_pool;
    host_ws = std::make_unique<Workspace>(std::nullopt, std::move(ws));
    host_ws->start();
    jobs.wait_idle();
    ASSERT_TRUE(host_ws->find_thread("t1"));

    remote::RemoteWorkspaceServices rs = remote_services();
    rs.remote_settings = [this] { return host_settings; };
    rs.machine_name = [] { return std::string("studio"); };
    host_remote = std::make_unique<remote::RemoteWorkspace>(*link, jobs, std::move(rs));
    host_remote->set_host_devices(std::make_shared<device::MachineDevices>(*device_host, device::DeviceCallServices{},
                                                                           device::MachineDevices::StoreFlags{}));
    host_remote->set_local_hub({&jobs, [this] { return device::local_hub_url(*device_host); }});
    host_remote->attach(*host_ws);
    ASSERT_NE(host_remote->server(), nullptr) << host_remote->server_error().value_or("");
    // Served again on the same port after a stop, so the client's saved address holds.
    host_settings.remote_port = host_remote->server()->port();
    push = std::make_unique<device::DeviceStatePush>(host_watch, [this](const json::Value& s) {
      if (host_remote->host_side()) host_remote->host_side()->device_state_changed(s);
    });
    device::DeviceNews n;
    n.opened = [this](const std::string& t, const json::Value& d) { host_remote->host_side()->device_opened(t, d); };
    n.closed = [this](const std::string& t, const std::optional<std::string>& d) {
      host_remote->host_side()->device_closed(t, d);
    };
    news = std::make_unique<device::DeviceNewsPush>(*device_host, std::move(n));
    remote->set_device_events(&mirror_news);

    qc::RemoteHost saved;
    saved.id = "remote-1";
    saved.name = "Studio";
    saved.address = "127.0.0.1:" + std::to_string(host_settings.remote_port);
    saved.key = host_settings.remote_key;
    saved.enabled = true;
    settings.remotes = {saved};
    remote->sync_remote();
    ASSERT_TRUE(test::pump_until([&] { return remote->find_remote_session("remote-1", "t1"); }, 60000));
    linked_states = std::make_unique<device::LinkedDeviceStates>(
        remote->linked_devices(), client_watch, [this](const std::string& id) { return remote->environment_label(id); });

    actions::register_actions(registry);
    ASSERT_FALSE(actions::bind_key_bindings(keys));
    settings_service = std::make_unique<settings::SettingsService>(jobs);
    scene = std::make_unique<testing::FrameScene>(workspace.get(), settings_service.get(), &jobs, keys, registry,
                                                   [&](FrameModel& frame) {
                                                     frame.add_feature(std::make_unique<SurfacesFeature>());
                                                     DevicesOptions options;
                                                     options.watch = &client_watch;
                                                     options.links = remote.get();
                                                     options.news = &mirror_news;
                                                     auto f = std::make_unique<DevicesFeature>(options);
                                                     feature = f.get();
                                                     frame.add_feature(std::move(f));
                                                   });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
    Session* mirror = remote->find_remote_session("remote-1", "t1");
    workspace->focus_thread(*workspace->project_of(mirror), mirror);
    scene->settle();
  }
  void TearDown() override {
    scene.reset();
    linked_states.reset();
    news.reset();
    push.reset();
    if (host_remote) host_remote->detach();
    RemoteFixture::TearDown();
    jobs.wait_idle();
    if (device_host) device::stop_device_host(*device_host);
  }

  std::filesystem::path picture(int i) const { return root.path() / ("grey-" + std::to_string(i) + ".jpg"); }
  void make_pictures() {
    for (int i = 0; i < kPictures; ++i) {
      char colour[16];
      std::snprintf(colour, sizeof colour, "0x%02x%02x%02x", grey_of(i), grey_of(i), grey_of(i));
      ASSERT_TRUE(device::test::ffmpeg(std::string("-f lavfi -i color=c=") + colour +
                                       ":size=180x320 -frames:v 1 -q:v 2 " + picture(i).string()))
          << "ffmpeg is missing";
    }
  }

  bool settle_until(const std::function<bool()>& done, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      scene->settle();
    }
    return done();
  }
  DevicePanel* panel() { return feature->floating().panel("t1"); }
  DeviceView* shown_view() {
    auto* live = panel() ? qobject_cast<LiveDeviceView*>(panel()->active_view()) : nullptr;
    return live ? live->view() : nullptr;
  }
  // The picture the screen paints now, by its grey; -1 when it is none of them.
  int painted_picture() {
    auto* screen = qobject_cast<DeviceScreen*>(scene->item(QStringLiteral("device-screen")));
    if (!screen || screen->width() < 4) return -1;
    const QImage img = scene->grab();
    const QPoint mid = screen->mapToScene(QPointF(screen->width() / 2, screen->height() / 2)).toPoint();
    const int grey = qGreen(img.pixel(mid));
    const int n = int(std::lround((grey - 30) / 40.0));
    return n >= 0 && n < kPictures && std::abs(grey - grey_of(n)) <= 6 ? n : -1;
  }
  std::vector<std::string> hub_lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : stand_in.hub_requests())
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }
  void open_surface() {
    scene->frame().set_surface(std::string("device-panel"));
    scene->settle();
  }

  test::StandIn stand_in;
  std::unique_ptr<device::DeviceHost> device_host;
  DeviceWatch host_watch;
  DeviceWatch client_watch;
  std::unique_ptr<device::DeviceStatePush> push;
  std::unique_ptr<device::DeviceNewsPush> news;
  MirrorDeviceNews mirror_news;
  std::unique_ptr<device::LinkedDeviceStates> linked_states;
  std::filesystem::path project = root.path() / "projects" / "app";
  settings_store::RemoteSettings host_settings{"loopback-key-" + std::string(32, 'k'), 0, true, {}};
  modules::ModuleHost host_pool;
  std::unique_ptr<Workspace> host_ws;
  std::unique_ptr<remote::RemoteWorkspace> host_remote;
  toolkit::ActionRegistry registry;
  toolkit::KeyMap keys;
  std::unique_ptr<settings::SettingsService> settings_service;
  std::unique_ptr<testing::FrameScene> scene;
  DevicesFeature* feature = nullptr;
};

TEST_F(LinkedDevice, TheHostsDeviceGoesLiveThroughTheLinkPortAndATapReachesTheHostsHub) {
  open_surface();
  ASSERT_TRUE(panel());
  EXPECT_FALSE(panel()->backend().is_local());
  EXPECT_EQ(panel()->backend().host_id(), std::optional<std::string>("remote-1"));
  EXPECT_EQ(panel()->backend().label(), "Studio");

  // Shown, the panel asks the host for its devices; the host's state comes back under its name.
  ASSERT_TRUE(settle_until([&] { return scene->shown(QStringLiteral("device-row-SIM-1")); }))
      << "rows: " << panel()->host_state().devices.size();
  EXPECT_EQ(host_label(panel()->host_state(), "local"), "Studio");
  EXPECT_TRUE(device_host->running_hub()) << "the list ran on the host";

  ASSERT_TRUE(scene->click(QStringLiteral("device-row-SIM-1")));
  ASSERT_TRUE(settle_until([&] { return shown_view() != nullptr; })) << panel()->error().value_or("");
  DeviceView* view = shown_view();
  EXPECT_EQ(view->device().id, "SIM-1");
  ASSERT_TRUE(settle_until([&] { return view->stream_status() == device::StreamState::Live && painted_picture() >= 0; }))
      << view->stream_error().value_or("") << " status " << int(view->stream_status());
  // The pictures move on, each one the host's hub sent.
  const int first = painted_picture();
  ASSERT_TRUE(settle_until([&] { const int now = painted_picture(); return now >= 0 && now != first; }));

  // Through the host's link port, and the key stays there: the hub never sees it.
  const auto streams = hub_lines("GET /vendor/serve-sim/helper/SIM-1/stream.mjpeg");
  ASSERT_FALSE(streams.empty());
  for (const auto& l : streams) EXPECT_EQ(l.find("authorization"), std::string::npos) << l;

  // A tap on the screen reaches the host's simulator helper as a down and an up.
  ASSERT_TRUE(settle_until([&] { return view->input_ok(); })) << view->input_notice().toStdString();
  const QPoint mid = scene->centre(QStringLiteral("device-screen"));
  QTest::mouseClick(scene->window(), Qt::LeftButton, {}, mid);
  std::vector<json::Value> touches;
  auto read_touches = [&] {
    touches.clear();
    for (const auto& l : hub_lines("input ")) {
      const auto brace = l.find('{');
      if (brace == std::string::npos) continue;
      auto v = json::Value::parse(l.substr(brace), nullptr, false);
      if (v.is_object() && v.contains("type") && v.contains("x")) touches.push_back(std::move(v));
    }
    return touches.size() >= 2;
  };
  ASSERT_TRUE(settle_until(read_touches)) << hub_lines("input ").size();
  EXPECT_EQ(touches.front()["type"], "begin");
  EXPECT_EQ(touches.back()["type"], "end");
  for (const auto& t : touches) {
    EXPECT_NEAR(t["x"].get<double>(), 0.5, 0.05) << t.dump();
    EXPECT_NEAR(t["y"].get<double>(), 0.5, 0.05) << t.dump();
  }
}

TEST_F(LinkedDevice, AWrongKeyGetsNoPictures) {
  const auto before = hub_lines("GET /vendor/serve-sim").size();
  // Its calls answered at once, as a host that has no such device would.
  std::weak_ptr<remote::RemoteDeviceLink> weak;
  auto link = std::make_shared<remote::RemoteDeviceLink>("Studio", [&weak](remote::ClientMessage m) {
    auto* d = std::get_if<remote::ClientMessage::Device>(&m.kind);
    if (auto l = weak.lock(); l && d) l->deliver_reply(d->request, Failure("Device SIM-1 was not found on host local."));
  });
  weak = link;
  link->set_hub_access({"127.0.0.1:" + std::to_string(host_settings.remote_port), "not-the-key"});
  link->set_welcomed(true);
  DeviceView view(simulator(), "Studio",
                  std::make_shared<LinkedDeviceCalls>(link, "Studio"), jobs);
  int shown = 0;
  QObject::connect(&view, &DeviceView::frameShown, [&] { ++shown; });
  view.set_active(false, true);
  ASSERT_TRUE(settle_until([&] { return view.stream_error().has_value(); }));
  EXPECT_NE(view.stream_status(), device::StreamState::Live);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(hub_lines("GET /vendor/serve-sim").size(), before) << "the proxy let a wrong key through";
}

TEST_F(LinkedDevice, WhileTheHostIsAwayTheViewSaysSoAndReconnectGoesLiveOnceItIsBack) {
  host_settings.remote_server = false;
  host_remote->sync_remote();
  ASSERT_TRUE(settle_until([&] {
    const remote::RemoteEnvironment* e = remote->find_environment("remote-1");
    return e && e->state != EnvironmentState::Connected;
  }));
  open_surface();
  panel()->show_device(simulator(), false);
  ASSERT_TRUE(settle_until([&] { return shown_view() != nullptr; }));
  DeviceView* view = shown_view();
  ASSERT_TRUE(settle_until([&] { return view->stream_status() == device::StreamState::Failed; }));
  EXPECT_EQ(view->stream_error(), std::optional<std::string>("Studio isn't connected."));
  EXPECT_TRUE(scene->shown(QStringLiteral("device-reconnect")));

  // Reconnect while still away says the same; once the host is back it goes live.
  view->reconnect();
  EXPECT_EQ(view->stream_error(), std::optional<std::string>("Studio isn't connected."));
  host_settings.remote_server = true;
  host_remote->sync_remote();
  ASSERT_NE(host_remote->server(), nullptr) << host_remote->server_error().value_or("");
  ASSERT_TRUE(settle_until([&] {
    const remote::RemoteEnvironment* e = remote->find_environment("remote-1");
    return e && e->state == EnvironmentState::Connected;
  }));
  ASSERT_TRUE(scene->click(QStringLiteral("device-reconnect")));
  ASSERT_TRUE(settle_until([&] { return view->stream_status() == device::StreamState::Live && painted_picture() >= 0; }))
      << view->stream_error().value_or("");
}

TEST_F(LinkedDevice, ADeviceTheHostOpensForTheThreadShowsInItsPanelHereAndClosesAgain) {
  ASSERT_TRUE(settings_service->snapshot().auto_float_preview) << "floats by default";
  auto shown_ids = [&] {
    std::vector<std::string> out;
    if (DevicePanel* p = panel())
      for (const auto& t : p->tab_list())
        if (t.view) out.push_back(t.view->device().id);
    return out;
  };
  // As an agent's device tool on the host announces it.
  device_host->publish_device_opened("t1", simulator());
  ASSERT_TRUE(settle_until([&] { return shown_ids() == std::vector<std::string>{"SIM-1"}; }));
  ASSERT_TRUE(panel()->floating_view());
  EXPECT_EQ(panel()->floating_view()->device().id, "SIM-1");
  EXPECT_TRUE(scene->shown(QStringLiteral("device-float")));
  EXPECT_FALSE(panel()->backend().is_local()) << "the mirror's panel works with the host";
  device_host->publish_device_closed("t1", std::nullopt);
  ASSERT_TRUE(settle_until([&] { return shown_ids().empty(); }));
}

}  // namespace
}  // namespace qc::ui
