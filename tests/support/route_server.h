#pragma once
// route_server.py as a child process for one test: a local HTTP server answering from a table of
// paths (see the script), and the requests it saw with their headers.
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "json/json.h"
#include "process/child_process.h"

namespace qc::test {

class RouteServer {
 public:
  RouteServer(const std::string& folder, const json::Value& routes, const std::string& name = "routes")
      : routes_path_(folder + "/" + name + ".json") {
    std::ofstream(routes_path_) << routes.dump();
    const char* source = std::getenv("QC_SOURCE_DIR");
    if (!source || !*source) source = QC_TEST_SOURCE_DIR;
    process::Command c{"/usr/bin/python3", {std::string(source) + "/tests/support/route_server.py", routes_path_}, {}, {}};
    c.env.set("PATH", "/usr/bin:/bin");
    process::OutputHandlers h;
    h.on_stdout = [shared = shared_](std::string&& line) {
      std::lock_guard lock(shared->mutex);
      if (line.rfind("PORT ", 0) == 0) shared->port = std::stoi(line.substr(5));
      shared->changed.notify_all();
      return true;
    };
    process::SpawnOptions options;
    options.stderr_mode = process::Stdio::Null;
    options.thread_prefix = "routes";
    if (auto child = process::ChildProcess::spawn(c, options, std::move(h))) child_ = std::move(*child);
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return shared_->port != 0; });
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }
  int port() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->port;
  }
  std::vector<json::Value> requests() const {
    std::vector<json::Value> out;
    std::ifstream in(routes_path_ + ".log");
    for (std::string line; std::getline(in, line);)
      if (auto v = json::read(line)) out.push_back(*v.value);
    return out;
  }
  static std::string header(const json::Value& request, const std::string& name) {
    for (const auto& pair : request["headers"])
      if (pair[0].get<std::string>() == name) return pair[1].get<std::string>();
    return {};
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    int port = 0;
  };
  std::string routes_path_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::unique_ptr<process::ChildProcess> child_;
};

// One path's answer: its status, body and a delay in seconds before it.
inline json::Value route(int status, std::string body, double delay = 0) {
  json::Value r = json::Value::object();
  r["status"] = status;
  r["body"] = std::move(body);
  r["delay"] = delay;
  return r;
}

}  // namespace qc::test
