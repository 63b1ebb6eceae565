#include "host_fixture.h"

#include <QtCore/QTimer>

#include <set>

#include "remote/remote_server.h"
#include "support/json_line_peer.h"

namespace qc::test {
namespace {
namespace fs = std::filesystem;
using namespace remote;

std::string source_dir() {
  const char* s = std::getenv("QC_SOURCE_DIR");
  return s && *s ? s : ".";
}

std::set<std::string> files_below(const fs::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    out.insert(it->path().string());
  }
  return out;
}

bool below(const std::string& path, const fs::path& folder) {
  const std::string f = folder.string() + "/";
  return path.rfind(f, 0) == 0 || path == folder.string();
}

// A real link server with the key; the hostile peer is Python's websockets.
class HostileClient : public HostFixture {
 protected:
  std::unique_ptr<RemoteServer> server;
  std::unique_ptr<ServerHostLink> server_link;
  std::unique_ptr<remote::RemoteHost> real_host;
  QObject receiver;
};

TEST_F(HostileClient, TenThousandFuzzedRequestsBreakNothingAndWriteOnlyWhereTheHostKeepsThings) {
  // This fixture's own host runs over the real server.
  host.reset();
  Session* known = thread("known-thread", 3);
  const std::string known_title = known->title;
  const auto before = files_below(root.path());

  RemoteServerOptions options;
  options.key = "the-key-0123456789";
  options.host_name = "host";
  server_link = std::make_unique<ServerHostLink>([this] { return server.get(); });
  RemoteHostServices services;
  services.data_dir = [this] { return std::optional<fs::path>(uploads_data); };
  services.apply_settings_patch = [this](const SettingsPatch& p) { patches.push_back(p); };
  services.add_project_parent = [this] { return root.path() / "projects"; };
  real_host = std::make_unique<remote::RemoteHost>(*ws, jobs, *server_link, devices, services);
  auto started = RemoteServer::start(options, &receiver, [this](RemoteServerEvent&& e) {
    std::visit(
        [this](auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, RemoteServerEvent::Connected>) real_host->client_connected(v.client);
          if constexpr (std::is_same_v<V, RemoteServerEvent::Message>) real_host->handle(v.client, std::move(v.message));
          if constexpr (std::is_same_v<V, RemoteServerEvent::Disconnected>) real_host->client_disconnected(v.client);
        },
        e.value);
  });
  ASSERT_TRUE(started) << started.error().text();
  server = std::move(*started);
  real_host->server_started();
  QTimer pass;
  QObject::connect(&pass, &QTimer::timeout, [this] { real_host->publish(); });
  pass.start(150);

  JsonLinePeer peer({source_dir() + "/tests/remote/host/hostile_client.py", std::to_string(server->port()),
                     options.key, "46", "10000", "known-thread", repo.string()},
                    "hostile");
  std::optional<json::Value> done;
  ASSERT_TRUE(pump_until(
      [&] {
        if (!done) done = peer.wait_for("done", 0);
        return done.has_value();
      },
      600000))
      << peer.errors();
  jobs.wait_idle();
  pump_until([&] { return false; }, 200);  // what the jobs handed back is applied

  const json::Value& d = *done;
  EXPECT_EQ(d["sent"].get<int>(), 10000);
  // Every action on a thread the host does not have is answered, and only those.
  EXPECT_GT(d["ghost_actions"].get<int>(), 1000);
  EXPECT_EQ(d["gone"].get<int>(), d["ghost_actions"].get<int>());
  // The known thread is still there.
  EXPECT_NE(ws->find_thread("known-thread"), nullptr);

  // Nothing was written outside the host's data, config and project folders.
  const auto after = files_below(root.path());
  std::vector<std::string> stray;
  for (const auto& p : after)
    if (!before.count(p) && !below(p, data) && !below(p, uploads_data) && !below(p, root.path() / "projects") &&
        !below(p, root.path() / "config"))
      stray.push_back(p);
  EXPECT_TRUE(stray.empty()) << stray.front();
  EXPECT_FALSE(fs::exists("/tmp/qc-hostile-pwned"));
  EXPECT_FALSE(fs::exists(root.path() / "escaped.txt"));
  for (const auto& p : files_below(uploads_data))
    if (fs::is_regular_file(p)) {
      EXPECT_TRUE(below(p, uploads_data / "uploads")) << p;
    }

  pass.stop();
  real_host.reset();
  server.reset();
}

}  // namespace
}  // namespace qc::test
