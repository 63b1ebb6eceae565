#pragma once
// The real agent-browser (installed by scripts/install-test-peers.sh) with Debian's chromium, in a
// socket folder of the test's own, over pages a local HTTP server serves from 127.0.0.1. Nothing
// leaves the machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "browser/browser_tool.h"
#include "json/json.h"
#include "process/child_process.h"
#include "process/run_capture.h"
#include "support/scoped_env.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

namespace qc::ui::test {

inline qc::test::Peer agent_browser_peer() { return qc::test::find_peer("agent-browser", "agent-browser"); }

// The folder holding the tool's program (for PATH).
inline std::string folder_of(const std::string& program) { return program.substr(0, program.rfind('/')); }

// `python3 -m http.server` over a folder, on a port of its own.
class PageServer {
 public:
  explicit PageServer(const std::string& dir) {
    process::Command c;
    c.program = "/usr/bin/python3";
    c.args = {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir};
    c.env.set("PATH", "/usr/bin:/bin");
    process::OutputHandlers h;
    h.on_stdout = [s = state_](std::string&& line) {
      const auto at = line.find(" port ");
      std::lock_guard lock(s->mu);
      if (at != std::string::npos && s->port == 0) s->port = std::atoi(line.c_str() + at + 6);
      s->cv.notify_all();
      return true;
    };
    h.on_stderr = [](std::string&&) {};
    process::SpawnOptions options;
    options.thread_prefix = "pages";
    if (auto child = process::ChildProcess::spawn(c, options, std::move(h))) child_ = std::move(*child);
    std::unique_lock lock(state_->mu);
    state_->cv.wait_for(lock, std::chrono::seconds(120), [&] { return state_->port != 0; });
  }
  int port() const {
    std::lock_guard lock(state_->mu);
    return state_->port;
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }

 private:
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    int port = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::unique_ptr<process::ChildProcess> child_;
};

// The tool's environment for this test: its socket folder, chromium, a home of its own; the tool
// on PATH. Chromium refuses to run as root without --no-sandbox, which the program never adds:
// only the tests that run as root ask for it. Chromium's own traffic (updates, time, search
// suggestions) and the tool's (its version check, which is also switched off) go to a proxy on
// a closed local port, so nothing leaves the machine; pages on 127.0.0.1 bypass it.
inline std::string chromium_args() {
  std::string args = "--disable-background-networking\n--disable-component-update\n--disable-sync\n"
                     "--no-first-run\n--disable-default-apps\n--no-default-browser-check\n"
                     "--disable-features=ChromeWhatsNewUI\n--proxy-server=http://127.0.0.1:9\n"
                     "--proxy-bypass-list=127.0.0.1;localhost";
  if (::geteuid() == 0) args = "--no-sandbox\n" + args;
  return args;
}
class RealBrowserEnv {
 public:
  RealBrowserEnv()
      : peer(agent_browser_peer()),
        socket_dir(tree.dir("sock")),
        sock_env("AGENT_BROWSER_SOCKET_DIR", socket_dir.c_str()),
        chromium_env("AGENT_BROWSER_EXECUTABLE_PATH", "/usr/bin/chromium"),
        args_env("AGENT_BROWSER_ARGS", chromium_args().c_str()),
        proxy_env("AGENT_BROWSER_PROXY", "http://127.0.0.1:9"),
        bypass_env("AGENT_BROWSER_PROXY_BYPASS", "127.0.0.1,localhost"),
        version_env("AGENT_BROWSER_NO_VERSION_CHECK", "1"),
        http_proxy_env("HTTP_PROXY", "http://127.0.0.1:9"),
        https_proxy_env("HTTPS_PROXY", "http://127.0.0.1:9"),
        all_proxy_env("ALL_PROXY", "http://127.0.0.1:9"),
        no_proxy_env("NO_PROXY", "127.0.0.1,localhost"),
        home_env("HOME", tree.dir("home").c_str()),
        path_env("PATH", (folder_of(peer.program) + ":/usr/local/bin:/usr/bin:/bin").c_str()),
        namespace_env("AGENT_BROWSER_NAMESPACE", nullptr) {}

  bool ready() const { return !peer.program.empty() && ::access("/usr/bin/chromium", X_OK) == 0; }

  // Runs a command of the tool for a session; its reply's "data", or null when it failed.
  json::Value cli(const std::string& session, std::vector<std::string> args) const {
    process::Command c;
    c.program = peer.program;
    c.args = {"--session", session};
    c.args.insert(c.args.end(), args.begin(), args.end());
    c.args.push_back("--json");
    c.env = process::Environment::current();
    auto ran = process::run_capture(c, std::nullopt, "cli");
    if (!ran) return nullptr;
    auto reply = json::read(ran->output, {.duplicates = json::Duplicates::last_wins});
    if (!reply || !reply.value->is_object() || !(*reply.value)["success"].is_boolean() ||
        !(*reply.value)["success"].get<bool>())
      return nullptr;
    return (*reply.value)["data"];
  }
  json::Value eval(const std::string& session, const std::string& script) const {
    json::Value data = cli(session, {"eval", script});
    return data.is_object() && data.contains("result") ? data["result"] : json::Value();
  }

  agents::test::TempTree tree;
  qc::test::Peer peer;
  std::string socket_dir;

 private:
  qc::test::ScopedEnv sock_env, chromium_env, args_env, proxy_env, bypass_env, version_env, http_proxy_env,
      https_proxy_env, all_proxy_env, no_proxy_env, home_env, path_env, namespace_env;
};

}  // namespace qc::ui::test
