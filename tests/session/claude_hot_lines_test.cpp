// Claude's hot messages read on the reader thread (its backend's line reader) against the same
// lines read as Values: the timeline, the resume id and the notices come out the same, and the
// lines the reader must leave to the Value reader are left to it.

#include <gtest/gtest.h>

#include "agents/core/agent_event.h"
#include "agents/launch/agent_backends.h"
#include "session/support/session_fixture.h"

namespace qc {
namespace {

using Kind = agents::AgentEvent::Kind;

// A streamed reply in block 0 and a Bash call whose result lines follow.
constexpr std::string_view kOpening[] = {
    R"({"type":"stream_event","event":{"type":"message_start","message":{"id":"m1"}}})",
    R"({"type":"stream_event","event":{"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}}})",
    R"({"type":"assistant","message":{"id":"m0","content":[{"type":"tool_use","id":"t1","name":"Bash","input":{"command":"ls"}},{"type":"tool_use","id":"t2","name":"Read","input":{"file_path":"/a"}}]}})",
};

struct Case {
  const char* what;
  std::string line;
  Kind read_as;               // how the launch's reading gives it
  const char* shows = "";     // what the thread holds afterwards
};

std::vector<Case> cases() {
  return {
      {"a delta with the session", R"({"type":"stream_event","session_id":"s-9","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hello "}}})", Kind::Read},
      {"a delta without a session", R"({"type":"stream_event","parent_tool_use_id":null,"event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"wörld"}}})", Kind::Read, R"("text":"Hello wörld")"},
      {"a delta of a block never opened", R"({"type":"stream_event","event":{"type":"content_block_delta","index":4,"delta":{"type":"text_delta","text":"lost"}}})", Kind::Read},
      {"a delta whose index is no count", R"({"type":"stream_event","event":{"type":"content_block_delta","index":-1,"delta":{"type":"text_delta","text":" zero"}}})", Kind::Read},
      {"a delta whose text is no text", R"({"type":"stream_event","event":{"type":"content_block_delta","index":0.0,"delta":{"type":"text_delta","text":7}}})", Kind::Read},
      {"a subagent's delta", R"({"type":"stream_event","parent_tool_use_id":"t1","session_id":"sub","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"sub"}}})", Kind::Json},
      {"a delta with a repeated key", R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"a","text":"b"}}})", Kind::Json},
      {"a tool's input delta", R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"input_json_delta","partial_json":"{"}}})", Kind::Json},
      {"too deep to read", R"({"type":"user","x":)" + std::string(130, '[') + std::string(130, ']') + "}", Kind::Unreadable},
      {"a string result", R"({"type":"user","session_id":"s-10","message":{"content":[{"type":"tool_result","tool_use_id":"t1","content":"a\nb"}]},"tool_use_result":{"stdout":"a\nb"}})", Kind::Read, R"("result":"a\nb","state":"done")"},
      {"an error in blocks", R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t2","is_error":true,"content":[{"type":"text","text":"no"},{"type":"image"},{"type":"other"},{"type":"text","text":"such file"}]}]}})", Kind::Read, R"("result":"no\n[image]\nsuch file","state":"error")"},
      {"an error flag that is no flag", R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t1","is_error":"true","content":null}]}})", Kind::Read},
      {"a result without content", R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t2"}]}})", Kind::Read},
      {"a result of an unknown call", R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t9","content":"x"}]}})", Kind::Read},
      {"a result that is an object", R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t1","content":{"n":1}}]}})", Kind::Json},
      {"an interruption in a block", R"({"type":"user","message":{"content":[{"type":"text","text":"[Request interrupted by user]"},{"type":"text","text":"[Request interrupted"}]}})", Kind::Read},
      {"an interruption as the content", R"({"type":"user","message":{"role":"user","content":"[Request interrupted by user for tool use]"}})", Kind::Read},
      {"a user message that is no object", R"({"type":"user","session_id":"s-11","message":[1]})", Kind::Read},
      {"a subagent's result", R"({"type":"user","parent_tool_use_id":"t1","message":{"content":[{"type":"tool_result","tool_use_id":"t1","content":"sub"}]}})", Kind::Json},
      {"another message", R"({"type":"stream_event","event":{"type":"content_block_stop","index":0}})", Kind::Json},
  };
}

class ClaudeHotLines : public test::SessionFixture {
 protected:
  std::unique_ptr<Session> opened() {
    auto s = make(Provider::Claude);
    std::vector<agents::AgentEvent> batch;
    for (auto line : kOpening) batch.push_back(*agents::agent_stdout_event(line));
    s->apply_events(std::move(batch));
    return s;
  }

  static std::string state(const Session& s) {
    std::string out = "resume " + s.resume_id.value_or("-") + "\n";
    for (const auto& item : s.items) out += item_to_saved(item).serialize() + "\n";
    return out;
  }
};

TEST_F(ClaudeHotLines, ReadLinesChangeTheThreadAsTheirValuesDo) {
  const agents::LineReader reader = agents::backend(Provider::Claude).line_reader();
  ASSERT_NE(reader, nullptr);
  auto by_value = opened();
  auto by_reader = opened();
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.what);
    auto value = agents::agent_stdout_event(c.line);
    auto read = agents::agent_stdout_event(c.line, 0, reader);
    ASSERT_TRUE(value && read);
    EXPECT_EQ(read->kind, c.read_as);
    EXPECT_EQ(value->kind, c.read_as == Kind::Read ? Kind::Json : c.read_as);
    std::vector<agents::AgentEvent> one, other;
    one.push_back(std::move(*value));
    other.push_back(std::move(*read));
    by_value->apply_events(std::move(one));
    by_reader->apply_events(std::move(other));
    EXPECT_EQ(state(*by_reader), state(*by_value));
    EXPECT_NE(state(*by_reader).find(c.shows), std::string::npos) << state(*by_reader);
  }
  EXPECT_EQ(notices(*by_reader), notices(*by_value));
  EXPECT_EQ(notices(*by_reader).size(), 4u);  // the unreadable line and three interruptions
}

// The reader reads in place when the line has room after it, as the launch's lines do.
TEST_F(ClaudeHotLines, APaddedLineIsReadInPlace) {
  const agents::LineReader reader = agents::backend(Provider::Claude).line_reader();
  std::string text = R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"ok"}}})";
  const std::size_t size = text.size();
  text.append(json::read_padding, ' ');
  auto read = agents::agent_stdout_event(std::string_view(text).substr(0, size), json::read_padding, reader);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->kind, Kind::Read);
  auto s = opened();
  std::vector<agents::AgentEvent> batch;
  batch.push_back(std::move(*read));
  s->apply_events(std::move(batch));
  EXPECT_NE(state(*s).find("\"ok\""), std::string::npos) << state(*s);
}

}  // namespace
}  // namespace qc
