#pragma once
// A thread's side of jcode's stdio API: numbering requests, remembering their labels, holding the
// session-scoped ones until jcode has attached a session, and matching the replies. It speaks over
// a MessageSink (the program's stdin channel) and is fed every JSON value the program prints, so it
// runs without a process in tests. What the events mean for the thread stays with the session.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_image.h"
#include "agents/core/message_sink.h"
#include "agents/jcode/jcode_requests.h"
#include "json/json.h"

namespace qc::jcode {

// What one value printed by jcode was, as far as the request side is concerned.
struct Incoming {
  std::optional<std::uint64_t> reply_to;  // a non-negative integer "reply_to"
  std::optional<std::string> label;       // the label of the pending request it answered (now consumed)
  std::string ev;                         // "ev" when it is a string, else empty
  // "attached": the session id was stored and the held requests were written.
  bool attached = false;
  // An error answer to "attach": jcode no longer has the thread's session; "create_session" was sent.
  bool session_lost = false;
  // An error answer to "set up the app's tools" whose message contains "busy".
  bool tools_busy = false;
  // "turn_done" after a busy refusal of the tools: the caller configures the tools again.
  bool reconfigure_tools = false;
  std::string message;  // "message" when it is a string, else empty

  bool is_error() const { return ev == "error"; }
};

class Client {
 public:
  // A new launch of the program. The session id is forgotten (held requests are kept and go out
  // once the new session attaches); the browser paragraph, if any, rides on the next "send_message".
  void on_launch(MessageSink* stdin_channel, std::optional<std::string> browser_paragraph = std::nullopt);
  // The program has ended: later requests are dropped.
  void on_exit() { channel_ = nullptr; }

  // The first requests after a launch: "hello", then "attach_session" with the saved id or
  // "create_session" with the working folder.
  void start(const std::optional<std::string>& saved_session_id, std::string_view working_dir);

  // Numbers the request (the counter advances in any case), adds "session_id" when given, "v"
  // and "id", and writes it when a program runs, remembering its label. Returns the id.
  std::uint64_t send_request(const Request& request, std::optional<std::string_view> session_id = std::nullopt);
  // Session-scoped requests wait while no jcode session is attached; others go out at once.
  void send_session_request(Request request);

  // A new turn. The orchestrator sections go only into the first "send_message" of this client's
  // life; the launch's browser paragraph into the next one.
  void send_turn(std::string_view content, const std::vector<AgentImage>& images,
                 std::string_view orchestrator_sections);

  // Reads one value printed by jcode.
  Incoming read(const json::Value& value);

  const std::optional<std::string>& session_id() const { return session_id_; }
  std::size_t held_count() const { return held_.size(); }
  std::size_t pending_count() const { return pending_.size(); }
  std::uint64_t counter() const { return counter_; }
  bool running() const { return channel_ != nullptr; }

 private:
  MessageSink* channel_ = nullptr;
  std::uint64_t counter_ = 0;
  std::map<std::uint64_t, std::string> pending_;
  std::deque<Request> held_;
  std::optional<std::string> session_id_;
  std::optional<std::string> browser_paragraph_;
  std::string working_dir_;
  bool sections_sent_ = false;
  bool tools_stale_ = false;
};

}  // namespace qc::jcode
