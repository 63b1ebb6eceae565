#pragma once
// A session with hand-made timeline items for the transcript and dock tests: items are
// appended and changed the way the pump does, each step ending in one notify().

#include <memory>
#include <string>

#include "json/json.h"
#include "session/session.h"

namespace qc::test {

inline std::unique_ptr<Session> idle_session() {
  ThreadSetup setup;
  setup.instance = "claude";
  setup.project = "/w/app";
  setup.provider = Provider::Claude;
  SessionServices services;
  services.launch.environment = process::Environment();
  services.launch.environment.set("PATH", "/nonexistent");
  auto s = std::make_unique<Session>("t-1", setup, 1000, services);
  s->status = SessionStatus::Idle;
  s->cwd = "/w/app";
  return s;
}

inline TimelineItem user(std::string text) { return {item::User{std::move(text), {}, 1'700'000'000'000}}; }
inline TimelineItem assistant(std::string text) {
  item::Assistant a;
  a.shown = text.size();
  a.text = std::move(text);
  return {std::move(a)};
}
inline TimelineItem tool(std::string name, const char* input_json = "{}", ToolState state = ToolState::Done) {
  item::Tool t;
  t.id = "call-" + name;
  t.name = std::move(name);
  t.input = *json::read(input_json).value;
  t.state = state;
  return {std::move(t)};
}
inline TimelineItem notice(std::string text, bool error = false) { return {item::Notice{std::move(text), error}}; }
inline TimelineItem turn_end(std::uint64_t ms = 2000, std::optional<double> cost = std::nullopt) {
  return {item::TurnEnd{cost, 1'700'000'100'000, ms}};
}

// Appends items as one batch.
template <class... T>
void add(Session& s, T&&... items) {
  (s.items.push_back(std::forward<T>(items)), ...);
  s.notify();
}

}  // namespace qc::test
