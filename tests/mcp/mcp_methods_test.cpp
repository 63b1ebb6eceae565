// The JSON-RPC methods, called directly with a tool caller in place of the channel.

#include <gtest/gtest.h>

#include "json/json.h"
#include "mcp/mcp_methods.h"
#include "mcp/program_tools.h"

namespace qc::mcp {
namespace {

json::Value parse(std::string_view text) {
  auto r = json::read(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r.value) : json::Value();
}

struct Calls {
  std::vector<std::tuple<std::string, std::string, std::string>> seen;
  ToolAnswer answer = Failure("unset");
  ToolCaller caller() {
    return [this](const std::string& thread, std::string name, json::Value args) {
      seen.emplace_back(thread, name, json::write_compact(args));
      return answer;
    };
  }
};

std::string respond(std::string_view message, const ToolGroups& groups = test::groups(true, false),
                    Calls* calls = nullptr) {
  Calls none;
  auto r = handle_mcp_request("t1", parse(message), test::program_tools(), groups, (calls ? calls : &none)->caller());
  return r ? json::write_compact(*r) : "<none>";
}

TEST(McpMethods, NotificationsAndNonObjectsGetNoResponse) {
  Calls calls;
  EXPECT_EQ(respond(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), "<none>");
  EXPECT_EQ(respond(R"([{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"x"}}])", test::groups(true, false), &calls),
            "<none>");
  EXPECT_EQ(respond("7"), "<none>");
  EXPECT_TRUE(calls.seen.empty());
}

TEST(McpMethods, IdsOfAnyKindComeBackSecond) {
  for (const char* id : {"null", "7", "\"abc\"", "{\"k\":[1]}", "1.5"}) {
    EXPECT_EQ(respond(std::string(R"({"method":"ping","jsonrpc":"2.0","id":)") + id + "}"),
              std::string(R"({"jsonrpc":"2.0","id":)") + id + R"(,"result":{}})");
  }
}

TEST(McpMethods, UnknownMethodsAreTheOnlyJsonRpcError) {
  EXPECT_EQ(respond(R"({"id":1,"method":"resources/list"})"),
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"unknown method resources/list"}})");
  EXPECT_EQ(respond(R"({"id":1})"), R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"unknown method "}})");
  EXPECT_EQ(respond(R"({"id":1,"method":5})"),
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"unknown method "}})");
}

TEST(McpMethods, InitializeEchoesTextVersionsAndCarriesTheThreadsSections) {
  struct Case {
    const char* params;
    const char* version;
  };
  const Case cases[] = {{R"({"protocolVersion":"2099-01-01"})", "2099-01-01"},
                        {R"({"protocolVersion":""})", ""},
                        {R"({"protocolVersion":3})", "2025-06-18"},
                        {"[]", "2025-06-18"},
                        {nullptr, "2025-06-18"}};
  for (const auto& c : cases) {
    std::string msg = R"({"id":1,"method":"initialize")";
    if (c.params) msg += std::string(",\"params\":") + c.params;
    msg += "}";
    auto r = parse(respond(msg, test::groups(true, true)));
    EXPECT_EQ(r["result"]["protocolVersion"], c.version) << msg;
  }
  auto r = parse(respond(R"({"id":1,"method":"initialize"})", test::groups(true, true)));
  EXPECT_EQ(json::write_compact(r["result"]["capabilities"]), R"({"tools":{"listChanged":false}})");
  EXPECT_EQ(json::write_compact(r["result"]["serverInfo"]), R"({"name":"quorline-code","version":"0.1.6"})");
  EXPECT_EQ(r["result"]["instructions"], test::sections(true, true));
  std::vector<std::string> keys;
  for (auto it = r["result"].begin(); it != r["result"].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"protocolVersion", "capabilities", "serverInfo", "instructions"}));
  EXPECT_EQ(parse(respond(R"({"id":1,"method":"initialize"})", test::groups(false, false)))["result"]["instructions"], "");
}

TEST(McpMethods, ToolsListFollowsTheThreadsFlags) {
  EXPECT_EQ(respond(R"({"id":2,"method":"tools/list"})", test::groups(false, false)),
            R"({"jsonrpc":"2.0","id":2,"result":{"tools":[]}})");
  auto r = parse(respond(R"({"id":2,"method":"tools/list"})", test::groups(true, true)));
  EXPECT_EQ(json::write_compact(r["result"]["tools"]), json::write_compact(test::catalogue(true, true)));
}

TEST(McpMethods, ToolCallsPassNameAndArgumentsAsSent) {
  Calls calls;
  calls.answer = json::Value("ok");
  respond(R"({"id":3,"method":"tools/call","params":{"name":"mcp__quorline-code__task_status","arguments":[1]}})",
          test::groups(true, false), &calls);
  respond(R"({"id":4,"method":"tools/call","params":{"name":7}})", test::groups(true, false), &calls);
  respond(R"({"id":5,"method":"tools/call"})", test::groups(true, false), &calls);
  using Seen = std::tuple<std::string, std::string, std::string>;
  EXPECT_EQ(calls.seen,
            (std::vector<Seen>{{"t1", "mcp__quorline-code__task_status", "[1]"}, {"t1", "", "{}"}, {"t1", "", "{}"}}));
}

TEST(McpMethods, ResultsAreFramedWithTextImageAndErrorParts) {
  struct Case {
    ToolAnswer answer;
    std::string framed;
  };
  const Case cases[] = {
      {Failure("Quorline Rido has no tool named x."),
       R"({"content":[{"type":"text","text":"Quorline Rido has no tool named x."}],"isError":true})"},
      {json::Value("plain"), R"({"content":[{"type":"text","text":"\"plain\""}],"structuredContent":"plain"})"},
      {parse(R"({"a":{}})"),
       R"({"content":[{"type":"text","text":"{\n  \"a\": {}\n}"}],"structuredContent":{"a":{}}})"},
      // The data leaves the screenshot, its last member standing where it stood.
      {parse(R"({"device":"d","screenshot":{"mimeType":"image/jpeg","data":"QUJD","width":3,"height":4}})"),
       R"({"content":[{"type":"text","text":"{\n  \"device\": \"d\",\n  \"screenshot\": {\n    \"mimeType\": \"image/jpeg\",\n    \"height\": 4,\n    \"width\": 3\n  }\n}"},)"
       R"({"type":"image","data":"QUJD","mimeType":"image/jpeg"}],"structuredContent":{"device":"d","screenshot":{"mimeType":"image/jpeg","height":4,"width":3}}})"},
      {parse(R"({"screenshot":{"width":1,"data":"QQ=="}})"),
       R"({"content":[{"type":"text","text":"{\n  \"screenshot\": {\n    \"width\": 1\n  }\n}"},)"
       R"({"type":"image","data":"QQ==","mimeType":"image/png"}],"structuredContent":{"screenshot":{"width":1}}})"},
      // Data that is no text is left as it is.
      {parse(R"({"screenshot":{"data":5}})"),
       R"({"content":[{"type":"text","text":"{\n  \"screenshot\": {\n    \"data\": 5\n  }\n}"}],"structuredContent":{"screenshot":{"data":5}}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::write_compact(frame_tool_result(c.answer)), c.framed);
}

}  // namespace
}  // namespace qc::mcp
