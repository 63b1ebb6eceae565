// The agent-device files as the program writes them and as node runs them: the host file private
// and left alone when unchanged, every file replaced whole even under concurrent writers, and the
// wrapper refusing calls without the session flags and running the real tools otherwise.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "device/launcher/agent_files.h"
#include "device/launcher/agent_names.h"
#include "json/json.h"
#include "process/run_capture.h"
#include "support/temp_dir.h"
#include "support/test_peers.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct stat stat_of(const fs::path& path) {
  struct stat st{};
  ::lstat(path.c_str(), &st);
  return st;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Restores the umask when the test ends.
struct Umask {
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

TEST(AgentFiles, TheHostFileIsPrivateCompactAndLeftAloneWhenUnchanged) {
  test::TempDir dir;
  Umask open_umask(0);  // the mode must not rest on the umask
  const fs::path hosts = dir / "device" / "hosts";
  auto first = write_host_config(hosts, "local", "http://127.0.0.1:4100", "secret-1");
  ASSERT_TRUE(first) << first.error().text();
  EXPECT_EQ(*first, hosts / "249f1fb6f3a680e8a9d2b18f.json");
  EXPECT_EQ(read(*first), R"({"daemonBaseUrl":"http://127.0.0.1:4100","daemonAuthToken":"secret-1"})");
  EXPECT_EQ(stat_of(*first).st_mode & 07777, 0600u);
  const auto before = stat_of(*first);

  ASSERT_TRUE(write_host_config(hosts, "local", "http://127.0.0.1:4100", "secret-1"));
  const auto same = stat_of(*first);
  EXPECT_EQ(same.st_ino, before.st_ino);
  EXPECT_EQ(same.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  ASSERT_TRUE(write_host_config(hosts, "local", "http://127.0.0.1:4100", "secret-2"));
  EXPECT_NE(stat_of(*first).st_ino, before.st_ino);  // replaced by a rename, not rewritten in place
  EXPECT_EQ(stat_of(*first).st_mode & 07777, 0600u);
  EXPECT_EQ(names_in(hosts), std::vector<std::string>{"249f1fb6f3a680e8a9d2b18f.json"});
}

TEST(AgentFiles, TemporaryNamesArePerCallBesideTheTarget) {
  const fs::path target = "/d/hosts/abc.json";
  const std::string pid = std::to_string(::getpid());
  EXPECT_EQ(temporary_name(target, 0), fs::path("/d/hosts/abc.tmp-" + pid + "-0"));
  EXPECT_EQ(temporary_name("/d/bin/agent-device", 7), fs::path("/d/bin/agent-device.tmp-" + pid + "-7"));
  EXPECT_NE(temporary_name(target, 1), temporary_name(target, 2));
}

// Writers racing with different contents: a reader only ever finds one whole content, no call
// fails (a shared temporary name made one call rename another's file away), nothing is left over.
TEST(AgentFiles, ConcurrentWritersNeverLeaveHalfAFile) {
  test::TempDir dir;
  const fs::path hosts = dir / "hosts";
  const fs::path bin = dir / "bin";
  std::set<std::string> whole_hosts;
  std::set<std::string> whole_wrappers;
  for (int w = 0; w < 6; ++w) {
    json::Value c = json::Value::object();
    c["daemonBaseUrl"] = "http://127.0.0.1:" + std::to_string(4000 + w);
    c["daemonAuthToken"] = std::string(20000, char('a' + w));  // large enough to be written in pieces
    whole_hosts.insert(json::write_compact(c));
    whole_wrappers.insert(wrapper_script("/node/" + std::to_string(w) + std::string(3000, 'n'), bin / kLauncherFileName));
  }
  ASSERT_TRUE(write_host_config(hosts, "local", "http://127.0.0.1:4000", std::string(20000, 'a')));
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::atomic<int> torn{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 6; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < 40; ++i) {
        if (!write_host_config(hosts, "local", "http://127.0.0.1:" + std::to_string(4000 + w),
                               std::string(20000, char('a' + w))))
          ++failures;
        if (!write_agent_launcher(bin, "/entry.mjs", "/node/" + std::to_string(w) + std::string(3000, 'n')))
          ++failures;
      }
    });
  std::thread reader([&] {
    while (!stop) {
      const std::string h = read(hosts / host_config_name("local"));
      if (!whole_hosts.count(h)) ++torn;
      if (fs::exists(bin / kWrapperFileName) && !whole_wrappers.count(read(bin / kWrapperFileName))) ++torn;
    }
  });
  for (auto& t : writers) t.join();
  stop = true;
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(names_in(hosts).size(), 1u);
  EXPECT_EQ(names_in(bin), (std::vector<std::string>{"agent-device", "agent-device-launcher.mjs"}));
  EXPECT_EQ(stat_of(bin / kWrapperFileName).st_mode & 07777, 0755u);
}

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

Ran run(const fs::path& program, std::vector<std::string> args, process::Environment env) {
  process::Command c{program.string(), std::move(args), std::move(env), {}};
  auto r = process::run_capture(c, std::nullopt, "wrapper", std::chrono::seconds(120), true);
  if (!r) return Ran{-1, "", r.error().text()};
  return Ran{r->status.code.value_or(-1), r->output, r->errors};
}

// The wrapper and launcher over node: a stand-in entry that reports its arguments and what it
// sees of the daemon's variables, and the real agent device tools.
TEST(AgentFiles, TheWrapperRefusesCallsWithoutSessionFlagsAndRunsTheToolsWithoutTheDaemonVariables) {
  const std::string node_dir = test::node22_bin_dir();
  if (node_dir.empty()) GTEST_SKIP() << "Node 22 is not installed";
  test::TempDir dir;
  // node behind a path with a space, a single and a double quote: JSON in the launcher,
  // single-quoted in the wrapper.
  const fs::path odd = dir / "it's \"odd\" here";
  fs::create_directories(odd);
  fs::create_symlink(fs::path(node_dir) / "node", odd / "node");
  const fs::path entry = dir / "entry.mjs";
  std::ofstream(entry) << "const seen = ['AGENT_DEVICE_DAEMON_BASE_URL', 'AGENT_DEVICE_DAEMON_AUTH_TOKEN',\n"
                          "  'AGENT_DEVICE_CONFIG', 'KEPT'].filter((k) => k in process.env);\n"
                          "console.log(JSON.stringify({ args: process.argv.slice(2), seen }));\n"
                          "process.exit(process.argv.includes('fail') ? 7 : 0);\n";
  auto wrapper = write_agent_launcher(dir / "bin", entry, odd / "node");
  ASSERT_TRUE(wrapper) << wrapper.error().text();

  process::Environment env;
  env.set("PATH", "/usr/bin:/bin");
  env.set("AGENT_DEVICE_DAEMON_BASE_URL", "http://127.0.0.1:1");
  env.set("AGENT_DEVICE_DAEMON_AUTH_TOKEN", "t");
  env.set("AGENT_DEVICE_CONFIG", "/c.json");
  env.set("KEPT", "1");

  const std::string refusal = std::string(kLauncherRefusal);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;  // the entry's report; empty when refused
  };
  const Case cases[] = {
      {{}, 1, ""},
      {{"open", "app"}, 1, ""},
      {{"snapshot", "--config", "/c.json"}, 1, ""},
      {{"snapshot", "--config", "--session", "s"}, 1, ""},  // --config's value starts with --
      {{"snapshot", "--config", "", "--session", "s"}, 1, ""},
      {{"--version", "--help"}, 1, ""},  // informational only alone
      {{"--version"}, 0, R"({"args":["--version"],"seen":["KEPT"]})"},
      {{"help"}, 0, R"({"args":["help"],"seen":["KEPT"]})"},
      {{"snapshot", "--config", "/c.json", "--session", "quorline-1"}, 0,
       R"({"args":["snapshot","--config","/c.json","--session","quorline-1"],"seen":["KEPT"]})"},
      {{"fail", "--session", "s", "--config", "c"}, 7, R"({"args":["fail","--session","s","--config","c"],"seen":["KEPT"]})"},
  };
  for (const auto& c : cases) {
    const Ran r = run(*wrapper, c.args, env);
    std::string label;
    for (const auto& a : c.args) label += "[" + a + "]";
    EXPECT_EQ(r.code, c.code) << label << " " << r.err;
    if (c.out.empty()) {
      EXPECT_NE(r.err.find(refusal), std::string::npos) << label << " " << r.err;
      EXPECT_EQ(r.out, "") << label;
    } else {
      EXPECT_EQ(r.out, c.out + "\n") << label << " " << r.err;
    }
  }

  // The real agent device tools behind the same launcher.
  fs::path real_entry;
  for (const auto& peers : test::test_peer_dirs())
    if (fs::exists(fs::path(peers) / "agent-device/node_modules/agent-device/bin/agent-device.mjs"))
      real_entry = fs::path(peers) / "agent-device/node_modules/agent-device/bin/agent-device.mjs";
  if (real_entry.empty()) GTEST_SKIP() << "the agent device tools are not installed";
  auto real = write_agent_launcher(dir / "bin", real_entry, odd / "node");
  ASSERT_TRUE(real);
  const Ran version = run(*real, {"--version"}, env);
  EXPECT_EQ(version.code, 0) << version.err;
  const std::string package = read(real_entry.parent_path().parent_path() / "package.json");
  auto parsed = json::read(package);
  ASSERT_TRUE(parsed.value) << parsed.error.text();
  EXPECT_EQ(version.out, (*parsed.value)["version"].get<std::string>() + "\n");
  const Ran refused = run(*real, {"devices"}, env);
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find(refusal), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace qc::device
