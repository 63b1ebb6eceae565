#pragma once
// A hundred agents at once through the official SDK's clients (sdk_load.cjs), and the SDK's own
// server beside ours as the reference (sdk_reference_server.cjs): what the tests and the benchmark
// share. Both scripts run under the system's node.

#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "json/json.h"
#include "mcp/mcp_test_support.h"
#include "text/white_space.h"

namespace qc::mcp::test {

struct LoadRun {
  bool ran = false;  // the driver printed its line
  std::size_t clients = 0, connected = 0, answered = 0, failed = 0;
  double seconds = 0, calls_per_s = 0;
  std::string output;  // the driver's line, for messages
};

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string node_command(const std::string& script, const std::string& modules,
                                const std::vector<std::string>& args) {
  std::string command = "exec /usr/bin/node " + quoted(source_dir() + "/tests/mcp/" + script) + " " + quoted(modules);
  for (const auto& a : args) command += " " + quoted(a);
  return command;
}

// Blocks until every client is done: run it off the thread that delivers the tool calls.
inline LoadRun run_sdk_load(const std::string& modules, const std::string& url, int calls,
                            const std::vector<std::string>& tokens) {
  std::vector<std::string> args{url, std::to_string(calls)};
  args.insert(args.end(), tokens.begin(), tokens.end());
  LoadRun run;
  FILE* out = ::popen((node_command("sdk_load.cjs", modules, args) + " 2>&1").c_str(), "r");
  if (!out) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) run.output.append(buffer, n);
  ::pclose(out);
  auto parsed = json::read(text::trim(run.output), {.duplicates = json::Duplicates::last_wins});
  if (!parsed || !parsed.value->is_object()) return run;
  const json::Value& v = *parsed.value;
  run.ran = v.contains("answered");
  auto count = [&](const char* key) { return v.contains(key) ? v[key].get<std::size_t>() : 0; };
  auto number = [&](const char* key) { return v.contains(key) && v[key].is_number() ? v[key].get<double>() : 0.0; };
  run.clients = count("clients");
  run.connected = count("connected");
  run.answered = count("answered");
  run.failed = count("failed");
  run.seconds = number("seconds");
  run.calls_per_s = number("calls_per_s");
  return run;
}

// The SDK's own server on a port of its own, accepting `tokens`, until this goes.
class ReferenceServer {
 public:
  ReferenceServer(const std::string& modules, const std::vector<std::string>& tokens) {
    out_ = ::popen(node_command("sdk_reference_server.cjs", modules, tokens).c_str(), "r");
    if (!out_) return;
    long port = 0, pid = 0;
    if (std::fscanf(out_, "%ld %ld", &port, &pid) == 2) {
      port_ = static_cast<int>(port);
      pid_ = static_cast<pid_t>(pid);
    }
  }
  ~ReferenceServer() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    if (out_) ::pclose(out_);
  }
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;
  bool running() const { return port_ > 0; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/mcp"; }

 private:
  FILE* out_ = nullptr;
  int port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace qc::mcp::test
