// Subagent progress and members: their forms, defaults and status stamps.

#include <gtest/gtest.h>

#include "records/subagent_progress.h"

namespace qc {
namespace {

TEST(SubagentProgress, FormsAndDefaults) {
  struct Case {
    const char* input;
    const char* written;  // nullptr: rejected with `error`
    const char* error = nullptr;
  };
  const Case cases[] = {
      {R"({"started":5})", R"({"started":5})"},
      {R"({"started":5,"finished":null,"tokens":null,"tool":null,"summary":null,"members":[]})", R"({"started":5})"},
      {R"([5,6,7,["Read",null],"s"])", R"({"started":5,"finished":6,"tokens":7,"tool":["Read",null],"summary":"s"})"},
      {R"([5,null,null,null,null,[],1])", nullptr, "invalid length 7, expected fewer elements in array"},
      {R"([])", nullptr, "invalid length 0, expected struct SubagentProgress with 6 elements"},
      {R"({"started":1,"members":null})", nullptr, "invalid type: unit value, expected a sequence"},
      {R"({"started":1,"tool":["a"]})", nullptr, "invalid length 1, expected a tuple of size 2"},
      {R"({"started":1,"tool":[1,null]})", nullptr, "invalid type: integer `1`, expected a string"},
      {R"({"started":1,"tokens":-1})", nullptr, "invalid value: integer `-1`, expected u64"},
      // Members: tool_uses defaults to 0 and is always written; `kind` is written only when known.
      {R"({"started":1,"members":[{"id":"m","label":"Agent","status":"running","started":2}]})",
       R"({"started":1,"members":[{"id":"m","label":"Agent","status":"running","started":2,"tool_uses":0}]})"},
      {R"({"started":1,"members":[["m","L",null,"failed",2,3,4,5,["t",{"a":1}],"sum"]]})",
       R"({"started":1,"members":[{"id":"m","label":"L","status":"failed","started":2,"finished":3,"tokens":4,"tool_uses":5,"tool":["t",{"a":1}],"summary":"sum"}]})"},
      {R"({"started":1,"members":[["m","L","scout","done",2]]})",
       R"({"started":1,"members":[{"id":"m","label":"L","kind":"scout","status":"done","started":2,"tool_uses":0}]})"},
      {R"({"started":1,"members":[["m","L","failed",2]]})", nullptr, "invalid type: integer `2`, expected a string"},
      {R"({"started":1,"members":[{"id":"m","label":"L","started":2}]})", nullptr, "missing field `status`"},
      {R"({"started":1,"members":[{"id":"m","label":"L","status":"s","started":2,"tool_uses":"3"}]})", nullptr,
       "invalid type: string \"3\", expected u64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto read = SubagentProgress::parse(c.input);
    if (c.written) {
      ASSERT_TRUE(read) << read.error;
      std::string out;
      read.value->serialize(out);
      EXPECT_EQ(out, c.written);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error.substr(0, std::string(c.error).size()), c.error) << read.error;
    }
  }
}

TEST(SubagentProgress, StatusChangesStampTheEndOnce) {
  SubagentMember m;
  m.set_status(SubagentStatus::Running, 10);
  EXPECT_EQ(m.status, "running");
  EXPECT_FALSE(m.finished);
  m.set_status(SubagentStatus::Completed, 20);
  EXPECT_EQ(m.status, "completed");
  EXPECT_EQ(m.finished, 20u);
  m.set_status(SubagentStatus::Failed, 30);
  EXPECT_EQ(m.status, "failed");
  EXPECT_EQ(m.finished, 20u);
  m.set_status(SubagentStatus::Running, 40);
  EXPECT_FALSE(m.finished);
  m.set_status(3, 50);
  EXPECT_EQ(m.status, "stopped");
  EXPECT_EQ(m.finished, 50u);

  SubagentProgress p;
  p.mark_finished(7);
  p.mark_finished(9);
  EXPECT_EQ(p.finished, 7u);
}

}  // namespace
}  // namespace qc
