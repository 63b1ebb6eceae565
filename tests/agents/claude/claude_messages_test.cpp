// Golden bytes of every message written to Claude Rido, and the numbering of control requests.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "agents/claude/claude_messages.h"
#include "agents/claude/control_requests.h"
#include "agents/claude/control_requests_pending.h"
#include "agents/claude/permission_answers.h"
#include "agents/core/agent_image.h"

namespace qc::claude {
namespace {

struct RecordingSink : MessageSink {
  std::vector<std::string> messages;
  bool open = true;
  bool send(std::string message) override {
    if (!open) return false;
    messages.push_back(std::move(message));
    return true;
  }
};

std::string compact(const json::Value& v) { return json::write_compact(v); }

TEST(ClaudeUserMessage, ImagesFirstThenText) {
  const std::vector<AgentImage> two_pngs{{"image/png", encode_base64("ab")}, {"image/png", encode_base64("c")}};
  EXPECT_EQ(compact(user_message(content_blocks("", two_pngs))),
            R"({"type":"user","message":{"role":"user","content":[)"
            R"({"type":"image","source":{"type":"base64","media_type":"image/png","data":"YWI="}},)"
            R"({"type":"image","source":{"type":"base64","media_type":"image/png","data":"Yw=="}}]},)"
            R"("parent_tool_use_id":null})");
  EXPECT_EQ(
      compact(user_message(content_blocks("hi", {}))),
      R"({"type":"user","message":{"role":"user","content":[{"type":"text","text":"hi"}]},"parent_tool_use_id":null})");
  EXPECT_EQ(compact(user_message(content_blocks("look", {{"image/webp", "AA=="}}))),
            R"({"type":"user","message":{"role":"user","content":[)"
            R"({"type":"image","source":{"type":"base64","media_type":"image/webp","data":"AA=="}},)"
            R"({"type":"text","text":"look"}]},"parent_tool_use_id":null})");
}

TEST(ClaudeUserMessage, EveryMessageIsOneLine) {
  RecordingSink sink;
  send_user_message(sink, content_blocks("line one\nline two \"quoted\"\r\n\ttab \xC3\xA9", {}));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(
      sink.messages[0],
      R"({"type":"user","message":{"role":"user","content":[{"type":"text","text":"line one\nline two \"quoted\"\r\n\ttab )"
      "\xC3\xA9"
      R"("}]},"parent_tool_use_id":null})");
  EXPECT_EQ(sink.messages[0].find('\n'), std::string::npos);
}

TEST(ClaudeUserMessage, ClosedChannelDropsSilently) {
  RecordingSink sink;
  sink.open = false;
  send_user_message(sink, content_blocks("x", {}));
  send_control_response(sink, "r", deny_answer());
  EXPECT_TRUE(sink.messages.empty());
}

TEST(ClaudeControlRequests, GoldenRequests) {
  struct Row {
    json::Value request;
    const char* expected;
  };
  const Row rows[] = {
      {initialize_request(), R"({"subtype":"initialize"})"},
      {set_model_request("claude-opus"), R"({"subtype":"set_model","model":"claude-opus"})"},
      {set_model_request(std::nullopt), R"({"subtype":"set_model","model":"default"})"},
      {set_permission_mode_request(PermissionMode::AcceptEdits),
       R"({"subtype":"set_permission_mode","mode":"acceptEdits"})"},
      {set_permission_mode_request(PermissionMode::BypassPermissions),
       R"({"subtype":"set_permission_mode","mode":"bypassPermissions"})"},
      {apply_flag_settings_request(fast_mode_flag_settings(false)),
       R"({"subtype":"apply_flag_settings","settings":{"fastMode":false}})"},
      {interrupt_request(), R"({"subtype":"interrupt"})"},
      {background_tasks_request("toolu_1"), R"({"subtype":"background_tasks","tool_use_id":"toolu_1"})"},
      {stop_task_request("task-9"), R"({"subtype":"stop_task","task_id":"task-9"})"},
  };
  for (const Row& row : rows) EXPECT_EQ(compact(row.request), row.expected);
  EXPECT_EQ(compact(control_request("quorline-code-7", interrupt_request())),
            R"({"type":"control_request","request_id":"quorline-code-7","request":{"subtype":"interrupt"}})");
}

TEST(ClaudeControlRequests, FlagSettings) {
  EXPECT_EQ(launch_flag_settings(ReasoningChoice::default_choice(), false), std::nullopt);
  EXPECT_EQ(launch_flag_settings(ReasoningChoice::ultrathink(), false), std::nullopt);
  EXPECT_EQ(compact(*launch_flag_settings(ReasoningChoice::ultracode(), false)), R"({"ultracode":true})");
  EXPECT_EQ(compact(*launch_flag_settings(ReasoningChoice::of_level(ReasoningLevel::High), true)),
            R"({"fastMode":true})");
  EXPECT_EQ(compact(*launch_flag_settings(ReasoningChoice::ultracode(), true)),
            R"({"ultracode":true,"fastMode":true})");
  EXPECT_EQ(compact(fast_mode_flag_settings(true)), R"({"fastMode":true})");

  struct Row {
    ReasoningChoice choice;
    const char* expected;
  };
  const Row rows[] = {
      {ReasoningChoice::default_choice(), R"({"effortLevel":null,"ultracode":false})"},
      {ReasoningChoice::ultrathink(), R"({"effortLevel":null,"ultracode":false})"},
      {ReasoningChoice::ultracode(), R"({"effortLevel":"xhigh","ultracode":true})"},
      {ReasoningChoice::of_level(ReasoningLevel::Minimal), R"({"effortLevel":"minimal","ultracode":false})"},
      {ReasoningChoice::of_level(ReasoningLevel::Max), R"({"effortLevel":"max","ultracode":false})"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(compact(reasoning_flag_settings(row.choice)), row.expected) << wire_name(row.choice);
}

TEST(ClaudeControlResponses, GoldenAnswers) {
  const json::Value input = json::Value::parse(R"({"command":"ls","z":1,"a":2})");
  const json::Value suggestions = json::Value::parse(R"([{"type":"addRules","rules":[{"toolName":"Bash"}]}])");
  struct Row {
    json::Value answer;
    const char* expected;
  };
  const Row rows[] = {
      {allow_answer(input), R"({"behavior":"allow","updatedInput":{"command":"ls","z":1,"a":2}})"},
      {always_answer(input, suggestions),
       R"({"behavior":"allow","updatedInput":{"command":"ls","z":1,"a":2},)"
       R"("updatedPermissions":[{"type":"addRules","rules":[{"toolName":"Bash"}]}]})"},
      {deny_answer(), R"({"behavior":"deny","message":"The user declined this tool use."})"},
      {questions_answer(json::Value::parse(R"({"questions":[{"question":"Q?"}],"other":1})"),
                        json::Value::parse(R"({"Q?":"Yes"})")),
       R"({"behavior":"allow","updatedInput":{"questions":[{"question":"Q?"}],"answers":{"Q?":"Yes"}}})"},
      {questions_answer(json::Value::parse(R"({"other":1})"), json::Value::object()),
       R"({"behavior":"allow","updatedInput":{"questions":null,"answers":{}}})"},
      {questions_dismissed_answer(),
       R"({"behavior":"deny","message":"The user dismissed the questions without answering."})"},
  };
  for (const Row& row : rows) EXPECT_EQ(compact(row.answer), row.expected);

  EXPECT_EQ(compact(control_response("req-1", deny_answer())),
            R"({"type":"control_response","response":{"subtype":"success","request_id":"req-1",)"
            R"("response":{"behavior":"deny","message":"The user declined this tool use."}}})");
  EXPECT_EQ(
      compact(control_error_response("", "Unsupported control request")),
      R"({"type":"control_response","response":{"subtype":"error","request_id":"","error":"Unsupported control request"}})");
}

TEST(ClaudePendingControls, NumbersRequestsAndMatchesReplies) {
  PendingControls controls;
  RecordingSink sink;
  EXPECT_EQ(controls.send(&sink, ControlKind::Initialize, initialize_request()), "quorline-code-1");
  EXPECT_EQ(controls.send(&sink, ControlKind::SetModel, set_model_request("m")), "quorline-code-2");
  EXPECT_EQ(controls.send(&sink, ControlKind::Interrupt, interrupt_request()), "quorline-code-3");
  ASSERT_EQ(sink.messages.size(), 3u);
  EXPECT_EQ(sink.messages[0],
            R"({"type":"control_request","request_id":"quorline-code-1","request":{"subtype":"initialize"}})");

  // Without a program nothing is written or recorded, but the counter moves on.
  EXPECT_EQ(controls.send(nullptr, ControlKind::StopTask, stop_task_request("t")), "quorline-code-4");
  EXPECT_EQ(sink.messages.size(), 3u);
  EXPECT_FALSE(controls.is_pending("quorline-code-4"));
  EXPECT_EQ(controls.pending_count(), 3u);

  auto ok = controls.take_reply(json::Value::parse(
      R"({"subtype":"success","request_id":"quorline-code-1","response":{"current_permission_mode":"plan"}})"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->kind, ControlKind::Initialize);
  EXPECT_TRUE(ok->ok);
  EXPECT_EQ(ok->response["current_permission_mode"], "plan");
  EXPECT_FALSE(controls.take_reply(json::Value::parse(R"({"subtype":"success","request_id":"quorline-code-1"})")))
      << "a reply consumes its request";

  auto failed = controls.take_reply(
      json::Value::parse(R"({"subtype":"error","request_id":"quorline-code-2","error":"no such model"})"));
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->ok);
  EXPECT_EQ(failed->failure_text(), "Failed to switch model: no such model");

  auto bare =
      controls.take_reply(json::Value::parse(R"({"subtype":"error","request_id":"quorline-code-3","error":5})"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->failure_text(), "Failed to interrupt: unknown error");
  EXPECT_FALSE(controls.take_reply(json::Value::parse(R"({"subtype":"error","request_id":"quorline-code-4"})")));
  EXPECT_FALSE(controls.take_reply(json::Value::parse(R"({"subtype":"success"})")));
}

TEST(ClaudeControlKinds, Labels) {
  const std::pair<ControlKind, const char*> rows[] = {
      {ControlKind::Initialize, "start Claude Rido"},
      {ControlKind::SetModel, "switch model"},
      {ControlKind::SetPermissionMode, "change permission mode"},
      {ControlKind::ApplyFlagSettings, "change reasoning or fast mode"},
      {ControlKind::Interrupt, "interrupt"},
      {ControlKind::BackgroundTasks, "move the command to the background"},
      {ControlKind::StopTask, "stop the background task"},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(rows[i].first), i);
    EXPECT_EQ(label(rows[i].first), rows[i].second);
  }
}

TEST(AgentImage, Base64AndMediaTypes) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (auto [in, out] : vectors) EXPECT_EQ(encode_base64(in), out);
  EXPECT_EQ(encode_base64(std::string("\xFF\xFE\x00\x01", 4)), "//4AAQ==");

  const std::pair<const char*, std::optional<std::string_view>> types[] = {
      {"/a/shot.png", "image/png"}, {"b.JPG", "image/jpeg"}, {"c.jpeg", "image/jpeg"}, {"d.gif", "image/gif"},
      {"e.webp", "image/webp"},     {"f.pdf", std::nullopt}, {"png", std::nullopt},    {"g.png.txt", std::nullopt}};
  for (auto [path, type] : types) EXPECT_EQ(image_media_type(path), type) << path;
}

TEST(AgentImage, LoadsImagesUpToTheLimit) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qc-agent-image-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const char* name, std::size_t size) {
    std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
    return dir / name;
  };
  auto small = load_agent_image(write("small.PNG", 3));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->media_type, "image/png");
  EXPECT_EQ(small->base64, "eHh4");
  EXPECT_TRUE(load_agent_image(write("limit.gif", kMaxAgentImageBytes)));
  EXPECT_FALSE(load_agent_image(write("over.jpg", kMaxAgentImageBytes + 1)));
  EXPECT_FALSE(load_agent_image(write("notes.txt", 3)));
  EXPECT_FALSE(load_agent_image(dir / "missing.webp"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qc::claude
