#pragma once
// A session fed with agent events by hand, its agent's standard input recorded line by line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/claude/claude_protocol.h"
#include "agents/core/agent_event.h"
#include "agents/core/message_sink.h"
#include "agents/jcode/jcode_protocol.h"
#include "agents/pi/pi_protocol.h"
#include "session/session.h"

namespace qc::test {

struct RecordedInput : MessageSink {
  std::shared_ptr<std::vector<json::Value>> lines = std::make_shared<std::vector<json::Value>>();
  bool send(std::string message) override {
    auto parsed = json::read(message);
    lines->push_back(parsed ? std::move(*parsed.value) : json::Value(message));
    return true;
  }
};

inline json::Value parse(std::string_view text) {
  auto parsed = json::read(text);
  if (!parsed) ADD_FAILURE() << "bad JSON in the test: " << text << ": " << parsed.error.text();
  return parsed ? std::move(*parsed.value) : json::Value();
}

// The tool groups a launch contribution gives, as the delegation module's does: "delegation" for
// a thread that is no delegated child.
inline agents::LaunchContribution delegation_group() {
  agents::LaunchContribution c;
  c.tool_group = [](const agents::LaunchFacts& facts) -> std::optional<std::string> {
    if (facts.delegated_child) return std::nullopt;
    return std::string("delegation");
  };
  return c;
}

inline bool offers(const std::vector<std::string>& groups, std::string_view group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

inline ThreadSetup test_setup(Provider provider = Provider::Claude) {
  ThreadSetup setup;
  setup.instance = "i";
  setup.project = "/w";
  setup.provider = provider;
  return setup;
}

// The session's protocol object of its kind, whose parse state a test reads or prepares.
inline claude::ClaudeProtocol& claude_protocol(Session& s) {
  return dynamic_cast<claude::ClaudeProtocol&>(s.protocol());
}
inline pi::PiProtocol& pi_protocol(Session& s) { return dynamic_cast<pi::PiProtocol&>(s.protocol()); }
inline jcode::JcodeProtocol& jcode_protocol(Session& s) { return dynamic_cast<jcode::JcodeProtocol&>(s.protocol()); }

class SessionFixture : public ::testing::Test {
 protected:
  Streaming streaming = Streaming::Tokens;
  settings_store::LimitedThreadHandling limited{false, false};
  std::shared_ptr<std::vector<json::Value>> written;
  int notifications = 0;
  std::vector<ItemChanges> changes;

  SessionServices services() {
    SessionServices s;
    s.streaming = [this] { return streaming; };
    s.limited_thread_handling = [this] { return limited; };
    // No agent program can be found: a start fails at once.
    s.launch.environment = process::Environment();
    s.launch.environment.set("PATH", "/nonexistent");
    s.launch.environment.set("HOME", "/nonexistent");
    return s;
  }

  std::unique_ptr<Session> make(Provider provider, bool with_agent = true) {
    ThreadSetup setup;
    setup.instance = "test";
    setup.project = "/w/app";
    setup.provider = provider;
    auto s = std::make_unique<Session>("t-1", setup, 1000, services());
    s->status = SessionStatus::Idle;
    if (with_agent) attach(*s);
    QObject::connect(s.get(), &Session::changed, [this] { ++notifications; });
    QObject::connect(s.get(), &Session::items_updated, [this](const ItemChanges& c) { changes.push_back(c); });
    return s;
  }

  void attach(Session& s) {
    RecordedInput input;
    written = input.lines;
    s.attach_agent(std::make_unique<RecordedInput>(input));
  }

  // One batch of stdout lines, as the pump would apply it.
  static void feed(Session& s, std::initializer_list<std::string_view> lines) {
    std::vector<agents::AgentEvent> batch;
    for (auto line : lines) batch.push_back(agents::AgentEvent::json_value(parse(line)));
    s.apply_events(std::move(batch));
  }

  static std::vector<std::string> notices(const Session& s) {
    std::vector<std::string> out;
    for (const auto& i : s.items)
      if (const auto* n = i.as<item::Notice>()) out.push_back((n->error ? "error: " : "") + n->text);
    return out;
  }
};

}  // namespace qc::test
