// A scripted jcode for tests: speaks the stdio API (one JSON object per line both ways) with
// just enough behaviour to exercise the workbench's client.
//
//   --known=ID      a session that "attach_session" finds (repeatable)
//   --log=FILE      appends every line received to FILE
//   --busy-tools    answers the first "configure_tools" with a busy error
//   --mute          reads but never answers
//   --ignore-term   ignores SIGTERM (only SIGKILL ends it)
//   --version       prints "jcode v0.9.1 (peer)" and ends
//   --no-attach     creates sessions without ever saying "attached"
//   --refuse-session  answers "create_session" with an error
// JCODE_PEER_ARGS adds more of these, separated by blanks (for callers that fix the arguments).
// "get_runtime_info" answers with a fixed set of routes.
// Other arguments ("--no-update", "api", "--stdio") are accepted and ignored.
//
// A "send_message" is echoed back as text, unless its content is one of these:
//   "run a tool"     a "bash" tool call with streamed input and its output
//   "start a swarm"  a "swarm" call that spawns "peer-agent-1", which "list_sessions" then reports
//                    as done and "peek_session" as having said "Working on it"
//   "call the app"   asks the client to run its "delegate_task" tool and echoes the answer

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

void emit(const Json& value) { std::cout << value.dump() << '\n' << std::flush; }

Json reply(std::uint64_t id, const char* ev) {
  Json value = Json::object();
  value["reply_to"] = id;
  value["ev"] = ev;
  return value;
}

void error(std::optional<std::uint64_t> id, const std::string& message) {
  Json value = Json::object();
  if (id) value["reply_to"] = *id;
  value["ev"] = "error";
  value["message"] = message;
  emit(value);
}

Json runtime_info(std::uint64_t id) {
  Json value = reply(id, "runtime_info");
  value["provider"] = "Anthropic";
  value["model"] = "claude-opus-4-5";
  value["routes"] = Json::array({
      Json::object({{"available", true},
                    {"model", "claude-opus-4-5"},
                    {"provider", "Anthropic"},
                    {"api_method", "claude-oauth"}}),
      Json::object({{"available", true}, {"model", "gpt-5"}, {"provider", "OpenAI"}, {"api_method", "openai-api-key"}}),
      Json::object({{"available", false}, {"model", "offline"}, {"provider", "X"}, {"api_method", "cursor"}}),
      Json::object(
          {{"available", true}, {"model", "llama-3"}, {"provider", "DeepInfra"}, {"api_method", "openrouter"}}),
      Json::object(
          {{"available", true}, {"model", "claude-opus-4-5"}, {"provider", "Again"}, {"api_method", "claude-oauth"}}),
  });
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string> known;
  std::string log_path;
  bool busy_tools = false, mute = false, no_attach = false, refuse_session = false;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const char* more = std::getenv("JCODE_PEER_ARGS")) {
    std::istringstream words(more);
    for (std::string word; words >> word;) args.push_back(word);
  }
  for (const auto& arg : args) {
    if (arg == "--version") {
      std::cout << "jcode v0.9.1 (peer)\n";
      return 0;
    }
    if (arg.rfind("--known=", 0) == 0)
      known.insert(arg.substr(8));
    else if (arg.rfind("--log=", 0) == 0)
      log_path = arg.substr(6);
    else if (arg == "--busy-tools")
      busy_tools = true;
    else if (arg == "--mute")
      mute = true;
    else if (arg == "--ignore-term")
      std::signal(SIGTERM, SIG_IGN);
    else if (arg == "--no-attach")
      no_attach = true;
    else if (arg == "--refuse-session")
      refuse_session = true;
  }

  std::set<std::string> attached;
  std::string swarm_parent;  // the session that spawned peer-agent-1
  std::string waiting_call;  // the app tool call waiting for its result
  int created = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!log_path.empty()) std::ofstream(log_path, std::ios::app) << line << '\n';
    if (mute) continue;
    Json request = Json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
      error(std::nullopt, "invalid request");
      continue;
    }
    std::optional<std::uint64_t> id;
    if (request.contains("id") && request["id"].is_number_unsigned()) id = request["id"].get<std::uint64_t>();
    if (!id || request.value("v", Json()) != Json(1) || !request.contains("req") || !request["req"].is_string()) {
      error(id, "bad envelope");
      continue;
    }
    const std::string req = request["req"];
    const std::string session = request.value("session_id", std::string());

    if (req == "hello") {
      if (request.value("min_version", 0) > 1 || request.value("max_version", 0) < 1) {
        error(id, "unsupported version");
        continue;
      }
      Json value = reply(*id, "hello");
      value["server_version"] = 1;
      emit(value);
    } else if (req == "create_session" && refuse_session) {
      error(id, "no sessions today");
    } else if (req == "attach_session" || req == "create_session") {
      std::string sid;
      if (req == "attach_session") {
        if (!known.count(session)) {
          error(id, "no session " + session);
          continue;
        }
        sid = session;
      } else {
        if (!request.contains("working_dir") || !request["working_dir"].is_string()) {
          error(id, "working_dir missing");
          continue;
        }
        sid = "peer-session-" + std::to_string(++created);
        known.insert(sid);
      }
      attached.insert(sid);
      if (no_attach) continue;
      Json value = reply(*id, "attached");
      value["session"] = Json::object({{"session_id", sid}});
      emit(value);
    } else if (req == "list_sessions" || req == "peek_session") {
      Json value = reply(*id, req == "list_sessions" ? "sessions" : "history");
      if (req == "list_sessions") {
        value["sessions"] = Json::array();
        if (!swarm_parent.empty())
          value["sessions"].push_back(Json::object({{"session_id", "peer-agent-1"},
                                                    {"parent_session_id", swarm_parent},
                                                    {"swarm_status", "done"},
                                                    {"agent_label", "Peer helper"}}));
      } else {
        value["session_id"] = session;
        value["messages"] = Json::array({Json::object({{"role", "assistant"}, {"content", "Working on it"}})});
      }
      emit(value);
    } else if (!attached.count(session)) {
      error(id, "unknown session");
    } else if (req == "get_runtime_info") {
      emit(runtime_info(*id));
    } else if (req == "set_model") {
      emit(reply(*id, "ok"));
      emit(Json::object({{"ev", "model_info"}, {"model", request.value("model", "")}, {"provider", "peer"}}));
    } else if (req == "tool_result" && !waiting_call.empty() && request.value("call_id", "") == waiting_call) {
      emit(reply(*id, "ok"));
      waiting_call.clear();
      emit(Json::object(
          {{"ev", "text_delta"}, {"message_id", "t"}, {"text", "tool said: " + request.value("output", "")}}));
      emit(Json::object({{"ev", "turn_done"}}));
    } else if (req == "set_reasoning_effort" || req == "tool_result" || req == "soft_interrupt") {
      emit(reply(*id, "ok"));
    } else if (req == "configure_tools") {
      if (busy_tools) {
        busy_tools = false;
        error(id, "session is busy");
      } else {
        emit(reply(*id, "ok"));
      }
    } else if (req == "send_message") {
      const std::string message_id = "m" + std::to_string(*id);
      emit(reply(*id, "message_accepted"));
      const std::string content = request.value("content", std::string());
      if (content == "run a tool" || content == "start a swarm") {
        const bool swarm = content == "start a swarm";
        const std::string call = swarm ? "sw1" : "c1";
        emit(Json::object({{"ev", "tool_start"}, {"call_id", call}, {"name", swarm ? "swarm" : "bash"}}));
        emit(Json::object(
            {{"ev", "tool_input_delta"}, {"call_id", call}, {"delta", swarm ? "{\"label\":" : "{\"cmd\":"}}));
        emit(Json::object({{"ev", "tool_input_delta"}, {"delta", swarm ? "\"Peer helper\"}" : "\"ls\"}"}}));
        emit(Json::object({{"ev", "tool_exec"}, {"call_id", call}}));
        if (swarm) swarm_parent = session;
        emit(Json::object(
            {{"ev", "tool_done"}, {"call_id", call}, {"output", swarm ? "Spawned new agent: peer-agent-1" : "a.txt"}}));
        emit(Json::object({{"ev", "turn_done"}}));
        continue;
      }
      if (content == "call the app") {
        waiting_call = "k1";
        emit(Json::object({{"ev", "tool_call"},
                           {"call_id", waiting_call},
                           {"name", "delegate_task"},
                           {"input", Json::object({{"task", "sub"}})}}));
        continue;
      }
      std::string text = "echo: " + request.value("content", std::string());
      if (request.contains("images")) text += " (" + std::to_string(request["images"].size()) + " images)";
      emit(Json::object({{"ev", "text_delta"}, {"message_id", message_id}, {"text", text}}));
      emit(Json::object({{"ev", "text_done"}, {"message_id", message_id}}));
      emit(Json::object({{"ev", "turn_done"}}));
    } else if (req == "cancel") {
      emit(reply(*id, "ok"));
      emit(Json::object({{"ev", "turn_stopped"}, {"reason", "interrupted"}}));
    } else {
      error(id, "unknown request " + req);
    }
  }
  return 0;
}
