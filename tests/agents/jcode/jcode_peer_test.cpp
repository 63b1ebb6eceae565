// The jcode client and the cancel client against a scripted jcode running as a child process.

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "agents/jcode/jcode_cancel.h"
#include "agents/jcode/jcode_client.h"
#include "process/child_process.h"

namespace qc::jcode {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TempLog {
  fs::path path;
  TempLog() {
    static int n = 0;
    path = fs::temp_directory_path() /
           ("qc-jcode-peer-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".log");
    fs::remove(path);
  }
  ~TempLog() { fs::remove(path); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

// A running peer: its stdin as the client's channel, its stdout lines in a queue.
class Peer {
 public:
  explicit Peer(std::vector<std::string> args) {
    process::Command command{QC_JCODE_PEER, std::move(args), process::Environment::current(), {}};
    process::OutputHandlers handlers;
    // The reader thread may outlive this object by a moment: it holds the queue, not the peer.
    handlers.on_stdout = [queue = queue_](std::string&& line) {
      std::lock_guard lock(queue->mutex);
      queue->lines.push_back(std::move(line));
      queue->changed.notify_all();
      return true;
    };
    auto spawned = process::ChildProcess::spawn(command, process::SpawnOptions{}, std::move(handlers));
    EXPECT_TRUE(spawned) << (spawned ? "" : spawned.error().text());
    if (spawned) child_ = std::move(*spawned);
  }

  struct Stdin : MessageSink {
    process::ChildProcess* child;
    bool send(std::string message) override { return child->write_line(std::move(message)); }
  };
  MessageSink* stdin_channel() {
    sink_.child = child_.get();
    return child_ ? &sink_ : nullptr;
  }

  // Feeds the client every value the peer prints until `until` holds for one, or 10 s pass.
  std::vector<Incoming> pump(Client& client, const std::function<bool(const Incoming&)>& until) {
    std::vector<Incoming> seen;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::unique_lock lock(queue_->mutex);
    for (;;) {
      if (!queue_->changed.wait_until(lock, deadline, [this] { return !queue_->lines.empty(); })) {
        ADD_FAILURE() << "the peer stopped answering";
        return seen;
      }
      std::string line = std::move(queue_->lines.front());
      queue_->lines.pop_front();
      auto parsed = json::read(line);
      EXPECT_TRUE(parsed) << line;
      if (!parsed) continue;
      seen.push_back(client.read(*parsed.value));
      if (until(seen.back())) return seen;
    }
  }

 private:
  struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> lines;
  };
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  std::unique_ptr<process::ChildProcess> child_;
  Stdin sink_;
};

bool is_turn_done(const Incoming& in) { return in.ev == "turn_done"; }

TEST(JcodePeer, NewSessionHandshakeAndTurn) {
  TempLog log;
  Peer peer({"--log=" + log.path.string(), "--no-update", "api", "--stdio"});
  Client client;
  client.on_launch(peer.stdin_channel());
  client.start(std::nullopt, "/tmp/project");
  client.send_session_request(set_model("peer-model"));
  client.send_turn("hello there", {{"image/png", "iVBORw0KGgo="}}, "Subagents section");

  auto seen = peer.pump(client, is_turn_done);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].label, "connect");
  EXPECT_EQ(seen[1].label, "start a session");
  EXPECT_TRUE(seen[1].attached);
  EXPECT_EQ(client.session_id(), "peer-session-1");
  bool echoed = false, model_info = false;
  for (const Incoming& in : seen) {
    EXPECT_FALSE(in.is_error()) << in.message;
    model_info |= in.ev == "model_info";
    echoed |= in.ev == "text_delta";
  }
  EXPECT_TRUE(model_info);
  EXPECT_TRUE(echoed);
  EXPECT_EQ(client.pending_count(), 0u) << "every request was answered and consumed";

  const auto received = log.lines();
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0],
            R"({"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6","v":1,"id":1})");
  EXPECT_EQ(received[1], R"({"req":"create_session","working_dir":"/tmp/project","v":1,"id":2})");
  EXPECT_EQ(received[2], R"({"req":"set_model","model":"peer-model","session_id":"peer-session-1","v":1,"id":3})");
  EXPECT_EQ(received[3], R"({"req":"send_message","content":"hello there","images":[["image/png","iVBORw0KGgo="]],)"
                         R"("system_reminder":"Subagents section","session_id":"peer-session-1","v":1,"id":4})");
}

TEST(JcodePeer, LostSessionAndBusyTools) {
  Peer peer({"--known=kept", "--busy-tools"});
  Client client;
  client.on_launch(peer.stdin_channel());
  client.start(std::string("forgotten"), "/tmp/project");

  auto seen = peer.pump(client, [](const Incoming& in) { return in.attached; });
  bool lost = false;
  for (const Incoming& in : seen) lost |= in.session_lost;
  EXPECT_TRUE(lost);
  EXPECT_EQ(client.session_id(), "peer-session-1");

  client.send_session_request(configure_tools(json::Value::object()));
  client.send_turn("go", {}, "");
  seen = peer.pump(client, is_turn_done);
  bool busy = false;
  for (const Incoming& in : seen) busy |= in.tools_busy;
  EXPECT_TRUE(busy);
  EXPECT_TRUE(seen.back().reconfigure_tools);

  client.send_session_request(configure_tools(json::Value::object()));
  client.send_turn("again", {}, "");
  seen = peer.pump(client, is_turn_done);
  for (const Incoming& in : seen) EXPECT_FALSE(in.is_error()) << in.message;
  EXPECT_FALSE(seen.back().reconfigure_tools);
}

TEST(JcodeCancel, AnsweringProgramEndsAtOnce) {
  TempLog log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(jcode_cancel_session(
      process::Command{
          QC_JCODE_PEER, {"--known=agent-3", "--log=" + log.path.string()}, process::Environment::current(), "/"},
      "agent-3"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  const auto received = log.lines();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0],
            R"({"v":1,"id":1,"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6"})");
  EXPECT_EQ(received[1], R"({"v":1,"id":2,"req":"attach_session","session_id":"agent-3"})");
  EXPECT_EQ(received[2], R"({"v":1,"id":3,"req":"cancel","session_id":"agent-3"})");
}

TEST(JcodeCancel, RunsAProviderInstanceWithItsLaunchArguments) {
  TempLog log;
  ProviderInstance instance;
  instance.id = "work-jcode";
  instance.kind = Provider::Jcode;
  instance.binary = QC_JCODE_PEER;
  instance.args = "--known=agent-3 '--log=" + log.path.string() + "'";
  EXPECT_TRUE(jcode_cancel_session(instance, "agent-3"));
  const auto received = log.lines();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2], R"({"v":1,"id":3,"req":"cancel","session_id":"agent-3"})");

  // No program found: nothing runs.
  ProviderInstance missing;
  missing.id = "jcode";
  missing.kind = Provider::Jcode;
  process::Environment empty;
  empty.set("PATH", "/nonexistent");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(jcode_cancel_session(missing, "s", empty));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(JcodeCancel, ARefusedCancelIsNoStop) {
  // jcode doesn't know the session: the attach and the cancel are answered with errors.
  EXPECT_FALSE(jcode_cancel_session(process::Command{QC_JCODE_PEER, {}, process::Environment::current(), "/"}, "gone"));
}

TEST(JcodeCancel, SilentProgramIsBoundedByTheWatchdog) {
  // A program that never answers would hold the client forever without the watchdog; the bound
  // is generous so that a loaded machine cannot fail it.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(jcode_cancel_session(process::Command{QC_JCODE_PEER, {"--mute"}, process::Environment::current(), {}},
                                    "s", 300ms, 300ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

  // One that ignores SIGTERM is killed after the grace period: the call returns at all.
  const auto start2 = std::chrono::steady_clock::now();
  jcode_cancel_session(
      process::Command{QC_JCODE_PEER, {"--mute", "--ignore-term"}, process::Environment::current(), {}}, "s", 200ms,
      200ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start2, 30s);
}

TEST(JcodeCancel, MissingProgramReturnsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(jcode_cancel_session(process::Command{"/nonexistent/jcode", {}, process::Environment::current(), {}},
                                    "s", 2s, 2s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace qc::jcode
