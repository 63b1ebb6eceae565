// Timeline items: what each accepted form is written back as, what is rejected, and that the
// written form is deterministic (it is the item's fingerprint).

#include <gtest/gtest.h>

#include "records/saved_item.h"

namespace qc {
namespace {

struct ItemCase {
  const char* input;
  const char* written;  // nullptr: rejected with `error` (its start)
  const char* error = nullptr;
};

const ItemCase kCases[] = {
    // Only the required members of a tool call: the optional ones come back as null or absent.
    {R"({"type":"tool","id":"c","name":"Bash","input":{"b":1,"a":2},"state":"done","subagent_tool_count":0})",
     R"({"type":"tool","id":"c","name":"Bash","input":{"b":1,"a":2},"result":null,"state":"done","permission":null,"subagent_tool_count":0})"},
    // `type` anywhere among the members; unknown members are dropped.
    {R"({"state":"done","subagent_tool_count":3,"x":[1],"input":null,"name":"n","id":"i","type":"tool"})",
     R"({"type":"tool","id":"i","name":"n","input":null,"result":null,"state":"done","permission":null,"subagent_tool_count":3})"},
    // Suggestions before the count, answers keep their nulls in place.
    {R"({"type":"tool","id":"i","name":"n","input":1,"state":"running","permission":"pending","suggestions":[{"k":1}],"subagent_tool_count":1,"answers":[null,"b",null],"background":"running","subagent":{"started":4}})",
     R"({"type":"tool","id":"i","name":"n","input":1,"result":null,"state":"running","permission":"pending","suggestions":[{"k":1}],"subagent_tool_count":1,"answers":[null,"b",null],"background":"running","subagent":{"started":4}})"},
    {R"({"type":"tool","id":"i","name":"n","input":1,"state":"done","suggestions":[],"subagent_tool_count":0,"answers":null,"background":null,"subagent":null})",
     R"({"type":"tool","id":"i","name":"n","input":1,"result":null,"state":"done","permission":null,"subagent_tool_count":0})"},
    // Array forms: a tool call may stop after its count; other kinds need every field.
    {R"(["tool","i","n",{},"out","error","denied",[],9])",
     R"({"type":"tool","id":"i","name":"n","input":{},"result":"out","state":"error","permission":"denied","subagent_tool_count":9})"},
    {R"(["tool","i","n",{},null,"done",null,[],0,["a"]])",
     R"({"type":"tool","id":"i","name":"n","input":{},"result":null,"state":"done","permission":null,"subagent_tool_count":0,"answers":["a"]})"},
    {R"(["notice",true,"x"])", R"({"type":"notice","error":true,"text":"x"})"},
    {R"(["notice",true])", nullptr, "invalid length 1, expected struct variant SavedItem::Notice with 2 elements"},
    {R"(["notice",true,"x",1])", nullptr, "invalid length 3, expected fewer elements in array"},
    {R"(["tool","i","n",{},null,"done",null,[]])", nullptr,
     "invalid length 7, expected struct variant SavedItem::Tool with 11 elements"},
    {R"([])", nullptr, "missing field `type`"},
    // Questions default `confirm` to false and always write it.
    {R"({"type":"question","title":"T","options":["a"]})",
     R"({"type":"question","title":"T","message":null,"options":["a"],"confirm":false,"answer":null})"},
    {R"({"type":"question","title":"T","options":[],"confirm":"yes"})", nullptr,
     "invalid type: string \"yes\", expected a boolean"},
    // Turn ends: no cost and a null cost are alike; 0 stays a number.
    {R"({"type":"turn_end","duration_ms":5,"at":6})", R"({"type":"turn_end","duration_ms":5,"cost":null,"at":6})"},
    {R"({"type":"turn_end","duration_ms":5,"cost":0,"at":6})",
     R"({"type":"turn_end","duration_ms":5,"cost":0.0,"at":6})"},
    {R"({"type":"turn_end","duration_ms":5.0,"at":6})", nullptr, "invalid type: floating point `5.0`, expected u64"},
    {R"({"type":"turn_end","duration_ms":5,"at":-6})", nullptr, "invalid value: integer `-6`, expected u64"},
    // Users always write their attachments, and need them.
    {R"({"type":"user","text":"hi","attachments":[],"at":1})",
     R"({"type":"user","text":"hi","attachments":[],"at":1})"},
    {R"({"type":"user","text":"hi","at":1})", nullptr, "missing field `attachments`"},
    {R"({"type":"user","text":"hi","attachments":[1],"at":1})", nullptr,
     "invalid type: integer `1`, expected a string"},
    {R"({"type":"assistant","text":"a\u0000\"b"})", R"({"type":"assistant","text":"a\u0000\"b"})"},
    {R"({"type":"task_event","summary":"s","status":"pending"})",
     R"({"type":"task_event","summary":"s","status":"pending"})"},
    // Tags are exact.
    {R"({"type":"Tool","id":"i"})", nullptr,
     "unknown variant `Tool`, expected one of `user`, `assistant`, `tool`, `notice`, `task_event`, `question`, "
     "`turn_end`"},
    {R"({"type":2})", nullptr, "invalid type: integer `2`, expected variant identifier"},
    {R"({"text":"x"})", nullptr, "missing field `type`"},
    {R"("notice")", nullptr, "invalid type: string \"notice\", expected internally tagged enum SavedItem"},
    {R"({"type":"notice","error":true,"text":"a","text":"b"})", nullptr, "duplicate field `text`"},
    {R"({"type":"notice","error":null,"text":"a"})", nullptr, "invalid type: unit value, expected a boolean"},
    // A repeated key fails only among the item's own keys; inside JSON values and unknown members
    // the later value wins (at the first one's place).
    {R"({"type":"tool","id":"i","name":"n","input":{"a":1,"b":2,"a":3},"state":"done","suggestions":[{"k":1,"k":2}],"subagent_tool_count":0,"subagent":{"started":1,"tool":["t",{"x":1,"x":2}]}})",
     R"({"type":"tool","id":"i","name":"n","input":{"a":3,"b":2},"result":null,"state":"done","permission":null,"suggestions":[{"k":2}],"subagent_tool_count":0,"subagent":{"started":1,"tool":["t",{"x":2}]}})"},
    {R"({"type":"notice","error":true,"text":"x","later":{"k":1,"k":[{"k":2,"k":3}]}})",
     R"({"type":"notice","error":true,"text":"x"})"},
    {R"({"type":"notice","error":true,"text":"x","type":"notice"})", nullptr, "duplicate field `type`"},
    {R"({"type":"tool","id":"i","name":"n","input":1,"state":"done","subagent_tool_count":0,"subagent":{"started":1,"members":[{"id":"m","label":"a","label":"b"}]}})",
     nullptr, "duplicate field `label`"},
    {R"(["tool","i","n",{"x":1,"x":2},null,"done",null,[],0,null,null,{"started":1,"started":2}])", nullptr,
     "duplicate field `started`"},
    // Errors of a text name the line and column of the faulty value.
    {"{\n \"type\": \"user\",\n \"text\": 1}", nullptr,
     "invalid type: integer `1`, expected a string at line 3 column 10"},
    {"[\"user\",\n\"x\",\n[], 1.5]", nullptr, "invalid type: floating point `1.5`, expected u64 at line 3 column 7"},
};

TEST(SavedItem, AcceptedFormsAndRejections) {
  for (const ItemCase& c : kCases) {
    SCOPED_TRACE(c.input);
    auto read = SavedItem::parse(c.input);
    if (c.written) {
      ASSERT_TRUE(read) << read.error;
      EXPECT_EQ(read.value->serialize(), c.written);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error.substr(0, std::string(c.error).size()), c.error) << read.error;
    }
  }
}

TEST(SavedItem, ParsedMembersOfALinkMessageReadAlike) {
  // The link hands over values it parsed itself; the const form leaves them untouched.
  const json::Value members = json::Value::parse(R"({"type":"user","text":"x","attachments":["a"],"at":7})");
  auto item = SavedItem::deserialize(members);
  ASSERT_TRUE(item) << item.error;
  EXPECT_EQ(std::get<SavedItem::User>(item.value->kind).attachments, std::vector<std::string>{"a"});
  EXPECT_EQ(members["text"], "x");
  auto moved = SavedItem::deserialize(json::Value(members));
  ASSERT_TRUE(moved);
  EXPECT_EQ(*moved.value, *item.value);
  EXPECT_FALSE(SavedItem::deserialize(json::Value::parse(R"({"type":"user","text":"x","at":7})")));
}

TEST(SavedItem, TheWrittenFormIsTheSameForEqualItems) {
  SavedItem::Tool tool;
  tool.id = "i";
  tool.name = "Edit";
  tool.input = json::Value::parse(R"({"z":1,"a":{"y":[1.5,"é"],"b":null}})");
  tool.state = "done";
  const SavedItem a{tool};
  const SavedItem b = a;
  EXPECT_EQ(a.serialize(), b.serialize());
  // Key order of the input is kept as received, not sorted.
  EXPECT_NE(a.serialize().find(R"("input":{"z":1,"a":{"y":[1.5,"é"],"b":null}})"), std::string::npos);
  // A cost that is not a number is written as no cost.
  const SavedItem end{SavedItem::TurnEnd{1, std::numeric_limits<double>::infinity(), 2}};
  EXPECT_EQ(end.serialize(), R"({"type":"turn_end","duration_ms":1,"cost":null,"at":2})");
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

TEST(SavedItem, RestoringFromTheFileSettlesWhatWasRunning) {
  struct ItemCase {
    const char* saved;
    const char* restored;
  };
  const ItemCase cases[] = {
      {R"({"type":"tool","id":"i","name":"Bash","input":{},"result":null,"state":"running","permission":"pending","subagent_tool_count":0,"background":"running"})",
       R"({"type":"tool","id":"i","name":"Bash","input":{},"result":null,"state":"error","permission":"cancelled","subagent_tool_count":0,"background":"stopped"})"},
      {R"({"type":"tool","id":"i","name":"Bash","input":{},"result":"r","state":"done","permission":"allowed","subagent_tool_count":0,"background":"failed"})",
       R"({"type":"tool","id":"i","name":"Bash","input":{},"result":"r","state":"done","permission":"allowed","subagent_tool_count":0,"background":"failed"})"},
      {R"({"type":"tool","id":"i","name":"Task","input":{},"result":null,"state":"whatever","permission":null,"subagent_tool_count":2})",
       R"({"type":"tool","id":"i","name":"Task","input":{},"result":null,"state":"error","permission":null,"subagent_tool_count":2,"subagent":{"started":0}})"},
      {R"({"type":"task_event","summary":"s","status":"pending"})",
       R"({"type":"task_event","summary":"s","status":"running"})"},
      {R"({"type":"task_event","summary":"s","status":"running"})",
       R"({"type":"task_event","summary":"s","status":"running"})"},
      {R"({"type":"task_event","summary":"s","status":"odd"})",
       R"({"type":"task_event","summary":"s","status":"stopped"})"},
      {R"({"type":"question","title":"T","message":null,"options":[],"confirm":false,"answer":null})",
       R"({"type":"question","title":"T","message":null,"options":[],"confirm":false,"answer":"No answer"})"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.saved);
    auto item = SavedItem::parse(c.saved);
    ASSERT_TRUE(item) << item.error;
    EXPECT_EQ(restore_saved_item(*item.value).serialize(), c.restored);
  }
}

}  // namespace
}  // namespace qc
