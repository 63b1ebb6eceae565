#pragma once
// The local stub model server of tests/support, run as a child process for one test.

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "json/json.h"
#include "process/child_process.h"

namespace qc::agents::test {

class StubModelServer {
 public:
  // Starts the server; `log_path` receives one JSON line per request it saw. `script_path`, when
  // given, names the JSON script of replies (see stub_model_server.py).
  explicit StubModelServer(std::string log_path, std::string script_path = {}) : log_path_(std::move(log_path)) {
    const char* source = std::getenv("QC_SOURCE_DIR");
#ifdef QC_TEST_SOURCE_DIR
    if (!source || !*source) source = QC_TEST_SOURCE_DIR;
#endif
    process::Command c;
    c.program = "/usr/bin/python3";
    c.args = {std::string(source ? source : ".") + "/tests/support/stub_model_server.py", log_path_};
    if (!script_path.empty()) c.args.push_back(script_path);
    c.env.set("PATH", "/usr/bin:/bin");
    auto shared = shared_;
    process::OutputHandlers h;
    h.on_stdout = [shared](std::string&& line) {
      std::lock_guard lock(shared->mu);
      if (line.rfind("PORT ", 0) == 0) shared->port = std::stoi(line.substr(5));
      shared->cv.notify_all();
      return true;
    };
    h.on_stderr = [shared](std::string&& line) {
      std::lock_guard lock(shared->mu);
      shared->errors += line + "\n";
    };
    h.on_exit = [shared](const process::ExitStatus&) {
      std::lock_guard lock(shared->mu);
      shared->ended = true;
      shared->cv.notify_all();
    };
    process::SpawnOptions options;
    options.thread_prefix = "stub";
    auto child = process::ChildProcess::spawn(c, options, std::move(h));
    if (child)
      child_ = std::move(*child);
    else
      shared_->errors = child.error().text();
    std::unique_lock lock(shared->mu);
    shared->cv.wait_for(lock, std::chrono::seconds(20), [&] { return shared->port != 0 || shared->ended; });
  }

  int port() const {
    std::lock_guard lock(shared_->mu);
    return shared_->port;
  }
  // What the server printed on standard error (why it did not start).
  std::string errors() const {
    std::lock_guard lock(shared_->mu);
    return shared_->errors;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }

  std::vector<json::Value> requests() const {
    std::vector<json::Value> out;
    std::ifstream in(log_path_);
    std::string line;
    while (std::getline(in, line)) {
      if (auto v = json::read(line)) out.push_back(std::move(*v.value));
    }
    return out;
  }

 private:
  struct Shared {
    std::mutex mu;
    std::condition_variable cv;
    int port = 0;
    bool ended = false;
    std::string errors;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::string log_path_;
  std::unique_ptr<process::ChildProcess> child_;
};

}  // namespace qc::agents::test
