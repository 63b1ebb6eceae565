#pragma once
// Every message variant, thread action, device call and link record with its members set, in
// the order of the golden files (fixtures/*.jsonl, one compact frame or record a line).

#include <string>
#include <variant>
#include <vector>

#include "remote/protocol/client_message.h"
#include "remote/protocol/server_message.h"

namespace qc::remote::test {

inline std::vector<ClientMessage> golden_client_messages() {
  using CM = ClientMessage;
  using TA = ThreadAction;
  using DC = DeviceCall;
  std::vector<CM> out = {
      CM{CM::Hello{"k3y", "laptop", 1}},
      CM{CM::Subscribe{"t1"}},
      CM{CM::Unsubscribe{"t1"}},
      CM{CM::Create{9, "/srv/app", "claude-main", Provider::Pi, "m-large", "acceptEdits", "high", true, true, "main",
                    "Fix the \"build\"\n", {Upload{"shot.png", "iVBORw0KGgo="}, Upload{"notes.txt", ""}}}},
      CM{CM::Create{10, "/srv/app", "i", Provider::Jcode, std::nullopt, "default", "default", false, false,
                    std::nullopt, "", {}}},
      CM{CM::UpdateSettings{SettingsPatch{json::Value{{"theme_mode", "dark"}, {"font_size", 13}}, {}}}},
      CM{CM::ListFolders{"~/src"}},
      CM{CM::AddProject{ProjectSource{ProjectSource::Url{"https://forge.example/o/r.git"}}}},
      CM{CM::TerminalOpen{4, "t1", "/srv/app", 120, 40}},
      CM{CM::TerminalOpen{5, std::nullopt, "/srv/app", 0, 65535}},
      CM{CM::TerminalInput{4, "bHMK"}},
      CM{CM::TerminalResize{4, 100, 30}},
      CM{CM::TerminalClose{4}},
  };
  const std::vector<TA::Kind> actions = {
      TA::Send{"hello", {Upload{"a.txt", "YQ=="}}},
      TA::Queue{"next", {}},
      TA::SteerQueued{1},
      TA::RemoveQueued{0},
      TA::Interrupt{},
      TA::Permission{3, "always"},
      TA::Answer{5, 2},
      TA::AskSubmit{6, {"Yes", "Blue, not green"}},
      TA::AskSkip{6},
      TA::Background{7},
      TA::StopTask{"task-9"},
      TA::SetModel{"m-small"},
      TA::SetPermissionMode{"plan"},
      TA::SetReasoning{"xhigh"},
      TA::SetFastMode{true},
      TA::Settle{},
      TA::Unsettle{},
      TA::Pin{false},
      TA::Snooze{1767225600000u},
      TA::Rename{"Ünïcode title"},
      TA::CancelResume{},
      TA::ScheduleResume{18446744073709551615u},
      TA::Delete{},
      TA::SetModel{},
      TA::Snooze{},
  };
  for (const auto& a : actions) out.push_back(CM{CM::Action{"t1", TA{a}}});
  const std::vector<DC::Kind> calls = {
      DC::Watch{},
      DC::List{},
      DC::Configure{true, std::nullopt, false},
      DC::Retry{},
      DC::Open{"t1", "ios-1", true},
      DC::Close{"t1", std::nullopt, false},
      DC::Detail{"ios-1"},
      DC::Action{"ios-1", DeviceAction{"tap", json::Value{{"x", 10}, {"y", 20}}}},
      DC::Screenshot{"ios-1"},
      DC::Accessibility{"ios-1"},
      DC::Close{"t1", "ios-1", true},
      DC::Action{"ios-1", DeviceAction{"home", json::Value()}},
  };
  std::uint64_t request = 1;
  for (const auto& c : calls) out.push_back(CM{CM::Device{request++, DC{c}}});
  return out;
}

inline ThreadSummary golden_summary() {
  return ThreadSummary{"t1", "/srv/app", "Fix build", Provider::Claude, "claude-main", "m-large", "auto", "max", true,
                       "working", true, false, true, 1767225600000u, 1767000000000u, 1767000001000u, 1767000002000u,
                       "quorline/fix-build", 0.125, true, "t0"};
}

inline ThreadDetail golden_detail() {
  ThreadDetail d;
  d.cwd = "/srv/app/.worktrees/fix";
  d.active_model = "m-large-2";
  d.thinking = true;
  d.preparing = false;
  d.turn_elapsed_ms = 1500;
  d.context_tokens = 12000;
  d.context_window = 200000;
  d.queue = {QueuedMessage{"after this", {"/srv/app/a.png"}}};
  d.limit_resets = 1767300000000u;
  d.resume_at = std::nullopt;
  d.pending_worktree = true;
  d.pull_request = PullRequest{12, "https://forge.example/o/r/pull/12", "OPEN"};
  d.turn_changes = {{4, TurnChanges{"aaa", "bbb", {FileChange{"src/x.cpp", 3, 1}, FileChange{"img.png", {}, {}}}}}};
  d.background_tasks = {RemoteTask{"task-9", "npm test", 250}};
  return d;
}

inline std::vector<ServerMessage> golden_server_messages() {
  using SM = ServerMessage;
  SavedItem user{SavedItem::User{"hi", {"a.png"}, 1767000000000u}};
  SavedItem notice{SavedItem::Notice{true, "Agent stopped"}};
  return {
      SM{SM::Welcome{"box", "0.1.6", 1}},
      SM{SM::Denied{"Wrong key."}},
      SM{SM::State{{ProjectInfo{"/srv/app", "app", "main", {"main", "fix"}, true, 10, 2},
                    ProjectInfo{"/srv/plain", "plain", std::nullopt, {}, false, 0, 0}},
                   {golden_summary(), ThreadSummary{}}}},
      SM{SM::Thread{golden_summary(), golden_detail(), 1, 3, {user, notice}}},
      SM{SM::Thread{ThreadSummary{}, ThreadDetail{}, 2, 2, {}}},
      SM{SM::Created{9, "t2"}},
      SM{SM::Error{"No such project: /srv/none"}},
      SM{SM::Settings{json::Value{{"theme_mode", "dark"}, {"font_size", 13}, {"list", json::Value::array({1, 2.5})}}}},
      SM{SM::Folders{"~/src", {Folder{"app", true}, Folder{"notes", false}}, true, std::nullopt}},
      SM{SM::Folders{"/nope", {}, false, "No such folder"}},
      SM{SM::ProjectAdded{"/srv/new"}},
      SM{SM::TerminalOutput{4, "JCBscwo="}},
      SM{SM::TerminalExited{4, std::nullopt}},
      SM{SM::TerminalExited{5, "No shell"}},
      SM{SM::DeviceReply{2, json::Value{{"name", "iPhone"}, {"state", "Booted"}}, std::nullopt}},
      SM{SM::DeviceReply{3, std::nullopt, "Device not found"}},
      SM{SM::DeviceReply{4, std::nullopt, std::nullopt}},
      SM{SM::DeviceState{json::Value{{"revision", 3}, {"devices", json::Value::array()}}}},
      SM{SM::DeviceOpened{"t1", json::Value{{"id", "ios-1"}, {"name", "iPhone"}}}},
      SM{SM::DeviceClosed{"t1", "ios-1"}},
      SM{SM::DeviceClosed{"t1", std::nullopt}},
  };
}

// One record of each kind and shape, with the reader it goes back through.
using GoldenRecord = std::variant<ThreadSummary, ThreadDetail, RemoteTask, ProjectInfo, Folder>;
inline std::vector<GoldenRecord> golden_records() {
  return {golden_summary(),
          ThreadSummary{},
          golden_detail(),
          ThreadDetail{},
          RemoteTask{"task-9", "npm test", 250},
          ProjectInfo{"/srv/app", "app", "main", {"main", "fix"}, true, 10, 2},
          Folder{"app", true}};
}

inline std::string write(const ClientMessage& m) {
  std::string out;
  if (auto e = m.serialize(out)) return "write failed: " + *e;
  return out;
}
inline std::string write(const ServerMessage& m) {
  std::string out;
  if (auto e = m.serialize(out)) return "write failed: " + *e;
  return out;
}
inline std::string write(const GoldenRecord& r) {
  std::string out;
  std::visit(
      [&](const auto& record) {
        if constexpr (std::is_same_v<decltype(record.serialize(out)), void>) {
          record.serialize(out);
        } else if (auto e = record.serialize(out)) {
          out = "write failed: " + *e;
        }
      },
      r);
  return out;
}

}  // namespace qc::remote::test
