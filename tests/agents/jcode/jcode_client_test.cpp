// The request side of a jcode thread: numbering, holding requests until a session is attached,
// and matching replies; over an in-memory channel.

#include <gtest/gtest.h>

#include "agents/jcode/jcode_client.h"

namespace qc::jcode {
namespace {

struct RecordingSink : MessageSink {
  std::vector<std::string> messages;
  bool send(std::string message) override {
    messages.push_back(std::move(message));
    return true;
  }
};

json::Value parse(const char* text) { return json::Value::parse(text); }

TEST(JcodeClient, HoldsSessionRequestsUntilAttached) {
  RecordingSink sink;
  Client client;
  client.on_launch(&sink, std::string("Use the shared browser."));
  client.start(std::string("saved-1"), "/proj");
  client.send_session_request(set_model("gpt-5"));
  client.send_turn("hello", {}, "Subagents section");
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0],
            R"({"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6","v":1,"id":1})");
  EXPECT_EQ(sink.messages[1], R"({"req":"attach_session","session_id":"saved-1","v":1,"id":2})");
  EXPECT_EQ(client.held_count(), 2u);

  // A reply to hello consumes its request and carries its label.
  Incoming hello_reply = client.read(parse(R"({"reply_to":1,"ev":"hello","server_version":1})"));
  EXPECT_EQ(hello_reply.label, "connect");
  EXPECT_FALSE(hello_reply.attached);

  Incoming attached = client.read(parse(R"({"reply_to":2,"ev":"attached","session":{"session_id":"saved-1"}})"));
  EXPECT_TRUE(attached.attached);
  EXPECT_EQ(attached.label, "attach");
  EXPECT_EQ(client.session_id(), "saved-1");
  ASSERT_EQ(sink.messages.size(), 4u);
  EXPECT_EQ(sink.messages[2], R"({"req":"set_model","model":"gpt-5","session_id":"saved-1","v":1,"id":3})");
  EXPECT_EQ(sink.messages[3],
            R"({"req":"send_message","content":"hello","images":[],)"
            R"("system_reminder":"Subagents section\n\nUse the shared browser.","session_id":"saved-1","v":1,"id":4})");

  // Once attached, session requests go out at once; the sections and the browser paragraph are spent.
  client.send_turn("again", {}, "Subagents section");
  EXPECT_EQ(sink.messages.back(),
            R"({"req":"send_message","content":"again","images":[],"session_id":"saved-1","v":1,"id":5})");
}

TEST(JcodeClient, NewLaunchForgetsTheSessionButNotTheSentSections) {
  RecordingSink first, second;
  Client client;
  client.on_launch(&first);
  client.start(std::nullopt, "/work/p");
  EXPECT_EQ(first.messages[1], R"({"req":"create_session","working_dir":"/work/p","v":1,"id":2})");
  client.read(parse(R"({"reply_to":2,"ev":"attached","session":{"session_id":"new-9"}})"));
  client.send_turn("one", {}, "Sections");
  EXPECT_NE(first.messages.back().find(R"("system_reminder":"Sections")"), std::string::npos);

  client.on_exit();
  client.send_session_request(cancel());  // no program: dropped, the counter still moves on
  EXPECT_EQ(client.counter(), 4u);

  client.on_launch(&second, std::string("Browser paragraph"));
  EXPECT_EQ(client.session_id(), std::nullopt);
  client.start(std::string("new-9"), "/work/p");
  client.send_turn("two", {}, "Sections");
  EXPECT_EQ(client.held_count(), 1u);
  client.read(parse(R"({"ev":"attached","session":{"session_id":"new-9"}})"));
  ASSERT_EQ(second.messages.size(), 3u);
  EXPECT_EQ(second.messages[0].substr(0, 14), R"({"req":"hello")");
  EXPECT_EQ(second.messages[2],
            R"({"req":"send_message","content":"two","images":[],"system_reminder":"Browser paragraph",)"
            R"("session_id":"new-9","v":1,"id":7})");
}

TEST(JcodeClient, AttachIgnoredWithoutSessionId) {
  RecordingSink sink;
  Client client;
  client.on_launch(&sink);
  client.start(std::nullopt, "/p");
  client.send_session_request(set_model("m"));
  for (const char* bad : {R"({"ev":"attached"})", R"({"ev":"attached","session":{"session_id":7}})",
                          R"({"ev":"attached","session_id":"x"})"}) {
    EXPECT_FALSE(client.read(parse(bad)).attached) << bad;
  }
  EXPECT_EQ(client.held_count(), 1u);
  EXPECT_EQ(sink.messages.size(), 2u);
}

TEST(JcodeClient, ErrorAnswers) {
  RecordingSink sink;
  Client client;
  client.on_launch(&sink);
  client.start(std::string("gone"), "/p");

  // jcode no longer has the session: a new one is started in the same folder.
  Incoming lost = client.read(parse(R"({"reply_to":2,"ev":"error","message":"session not found"})"));
  EXPECT_TRUE(lost.session_lost);
  EXPECT_TRUE(lost.is_error());
  EXPECT_EQ(sink.messages.back(), R"({"req":"create_session","working_dir":"/p","v":1,"id":3})");
  client.read(parse(R"({"reply_to":3,"ev":"attached","session":{"session_id":"fresh"}})"));

  client.send_session_request(configure_tools(json::Value::object()));
  const std::uint64_t tools_id = client.counter();
  Incoming busy = client.read(
      parse((R"({"reply_to":)" + std::to_string(tools_id) + R"(,"ev":"error","message":"session is busy"})").c_str()));
  EXPECT_TRUE(busy.tools_busy);
  EXPECT_TRUE(client.read(parse(R"({"ev":"turn_done"})")).reconfigure_tools);
  EXPECT_FALSE(client.read(parse(R"({"ev":"turn_done"})")).reconfigure_tools) << "only once";

  client.send_session_request(cancel());
  const std::uint64_t cancel_id = client.counter();
  Incoming refused = client.read(
      parse((R"({"reply_to":)" + std::to_string(cancel_id) + R"(,"ev":"error","message":"no turn"})").c_str()));
  ASSERT_TRUE(refused.label);
  EXPECT_EQ(error_notice_text(refused.label, refused.message), "jcode couldn't stop the turn: no turn");

  // An id that is no longer pending, or none at all, answers no request.
  Incoming stray = client.read(
      parse((R"({"reply_to":)" + std::to_string(cancel_id) + R"(,"ev":"error","message":"late"})").c_str()));
  EXPECT_EQ(stray.reply_to, cancel_id);
  EXPECT_FALSE(stray.label);
  EXPECT_FALSE(client.read(parse(R"({"reply_to":-1,"ev":"error","message":"x"})")).reply_to);
  EXPECT_EQ(client.read(parse(R"({"ev":"text_delta","text":"a"})")).ev, "text_delta");
  EXPECT_EQ(client.read(parse(R"([1,2])")).ev, "");
}

}  // namespace
}  // namespace qc::jcode
