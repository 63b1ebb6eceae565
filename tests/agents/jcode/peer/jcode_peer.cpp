// A scripted jcode for tests: speaks the stdio API (one JSON object per line both ways) with
// just enough behaviour to exercise the workbench's client.
//
//   --known=ID      a session that "attach_session" finds (repeatable)
//   --log=FILE      appends every line received to FILE
//   --busy-tools    answers the first "configure_tools" with a busy error
//   --mute          reads but never answers
//   --ignore-term   ignores SIGTERM (only SIGKILL ends it)
// Other arguments ("--no-update", "api", "--stdio") are accepted and ignored.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string> known;
  std::string log_path;
  bool busy_tools = false, mute = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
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
  }

  std::set<std::string> attached;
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
      Json value = reply(*id, "attached");
      value["session"] = Json::object({{"session_id", sid}});
      emit(value);
    } else if (req == "list_sessions" || req == "peek_session") {
      Json value = reply(*id, req == "list_sessions" ? "sessions" : "history");
      if (req == "list_sessions")
        value["sessions"] = Json::array();
      else {
        value["session_id"] = session;
        value["messages"] = Json::array({Json::object({{"role", "assistant"}, {"content", "Working on it"}})});
      }
      emit(value);
    } else if (!attached.count(session)) {
      error(id, "unknown session");
    } else if (req == "set_model") {
      emit(reply(*id, "ok"));
      emit(Json::object({{"ev", "model_info"}, {"model", request.value("model", "")}, {"provider", "peer"}}));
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
