#pragma once
// A chat view over a real session whose agent's standard input is recorded (or that has no
// agent at all, so a delivery fails), with settings the test sets and the default key table.
#include <gtest/gtest.h>

#include <memory>

#include "actions/actions.h"
#include "actions/bound_keys.h"
#include "agents/core/message_sink.h"
#include "session/session.h"
#include "ui/chat/view/chat_view.h"

namespace qc::chat::test {

struct CountingInput : MessageSink {
  std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
  bool send(std::string message) override {
    lines->push_back(std::move(message));
    return true;
  }
};

struct ViewFixture {
  qc::test::BoundKeys keys;
  Settings settings;
  std::unique_ptr<Session> session;
  std::shared_ptr<std::vector<std::string>> written;
  ChatView view;

  explicit ViewFixture(bool with_agent = true, Provider provider = Provider::Claude) {
    ThreadSetup setup;
    setup.instance = "claude";
    setup.project = "/w/app";
    setup.provider = provider;
    SessionServices services;
    services.launch.environment = process::Environment();
    services.launch.environment.set("PATH", "/nonexistent");
    services.launch.environment.set("HOME", "/nonexistent");
    services.streaming = [] { return Streaming::Tokens; };
    session = std::make_unique<Session>("t-1", setup, 1000, services);
    session->status = SessionStatus::Idle;
    if (with_agent) {
      CountingInput input;
      written = input.lines;
      session->attach_agent(std::make_unique<CountingInput>(input));
    }
    view.set_settings_reader([this] { return settings; });
    view.set_key_map(&keys.map);
    view.set_session(session.get());
  }

  void type(const std::string& text) {
    view.composer().set_text(text);
  }
  std::size_t user_items() const {
    std::size_t n = 0;
    for (const auto& i : session->items) n += i.is<item::User>();
    return n;
  }
  // A key press in the composer as the window's dispatcher hands it on: the key map's binding
  // for the composer's place runs its action, and a key no handler takes is the composer's input.
  bool key(int k, Qt::KeyboardModifiers m = {}) {
    const std::vector<toolkit::ContextEntry> chain = {
        {nullptr, "Workspace"}, {nullptr, "ChatView"}, {nullptr, "Input"}};
    const toolkit::KeyBinding* binding = keys.map.match(toolkit::keystrokes_for_event(k, m), chain);
    if (binding && binding->action->type_id() != toolkit::NoAction::static_type_id() && act(*binding->action))
      return true;
    return view.composer().keyPress(k, static_cast<int>(m));
  }
  // An action as it reaches the view with the keys in the composer: the composer's handlers,
  // then the view's.
  bool act(const toolkit::Action& action) {
    return view.composer().actions()->run(action) || view.actions()->run(action);
  }
};

}  // namespace qc::chat::test
