// Client frames as a host reads them: the whole-text rules, the tag lookup in both forms, each
// variant's members, and the nested thread actions and device calls. One row per edge case:
// the frame and either the message it reads as or the one error text it fails with.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "remote/protocol/client_message.h"

namespace qc::remote {
namespace client_rows {

using CM = ClientMessage;
using TA = ThreadAction;
using DC = DeviceCall;

struct Row {
  std::string frame;
  std::optional<ClientMessage> value;  // none: fails with `error`
  std::string error = {};
};

Row reads(std::string frame, ClientMessage value) { return {std::move(frame), std::move(value)}; }
Row fails(std::string frame, std::string error) { return {std::move(frame), std::nullopt, std::move(error)}; }

CM action(TA::Kind kind) { return CM{CM::Action{"t1", TA{std::move(kind)}}}; }
CM device(DC::Kind kind) { return CM{CM::Device{7, DC{std::move(kind)}}}; }
// An action frame for thread "t1" around the `action` member's text.
std::string action_frame(const std::string& member) {
  return R"({"type":"action","thread":"t1","action":)" + member + "}";
}
std::string device_frame(const std::string& member) { return R"({"type":"device","request":7,"call":)" + member + "}"; }

void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frame);
    auto read = parse_client_message(row.frame);
    if (row.value) {
      ASSERT_TRUE(read) << read.error;
      EXPECT_EQ(*read.value, *row.value);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error, row.error);
    }
  }
}

const std::string kClientTags =
    "`hello`, `subscribe`, `unsubscribe`, `action`, `create`, `update_settings`, `list_folders`, "
    "`add_project`, `terminal_open`, `terminal_input`, `terminal_resize`, `terminal_close`, `device`";

TEST(ClientReader, WholeTextAndTagLookup) {
  const CM hello{CM::Hello{"k", "box", 1}};
  std::string deep = R"({"type":"subscribe","thread":"a","x":)";
  for (int i = 0; i < 126; ++i) deep += "[";
  std::string too_deep = deep + "[";
  for (int i = 0; i < 126; ++i) deep += "]";
  for (int i = 0; i < 127; ++i) too_deep += "]";
  deep += "}";
  too_deep += "}";
  check({
      reads(R"({"type":"hello","key":"k","name":"box","protocol":1})", hello),
      reads(R"({"key":"k","name":"box","protocol":1,"type":"hello"})", hello),
      reads(" \t\r\n{\"type\":\"hello\",\"key\":\"k\",\"name\":\"box\",\"protocol\":1}  \n", hello),
      fails(R"({"type":"hello","key":"k","name":"box","protocol":1} {})", "trailing characters at line 1 column 54"),
      fails(R"({"type":"hello","key":"k","name":"box","protocol":1},)", "trailing characters at line 1 column 53"),
      fails(R"({"type":"hello","type":"hello","key":"k","name":"box","protocol":1})",
            "duplicate field `type` at line 1 column 22"),
      fails("{}", "missing field `type` at line 1 column 2"),
      fails("[]", "missing field `type` at line 1 column 2"),
      fails(R"({"type":"Hello"})", "unknown variant `Hello`, expected one of " + kClientTags + " at line 1 column 15"),
      fails(R"({"type":0})", "invalid type: integer `0`, expected variant identifier at line 1 column 9"),
      fails(R"({"type":null})", "invalid type: unit value, expected variant identifier at line 1 column 12"),
      fails(R"([0,"a"])", "invalid type: integer `0`, expected variant identifier at line 1 column 2"),
      fails(R"("hello")", "invalid type: string \"hello\", expected internally tagged enum ClientMessage at line 1 column 7"),
      fails("3", "invalid type: integer `3`, expected internally tagged enum ClientMessage at line 1 column 1"),
      fails(R"({"type":"subscribe","thread":"a")", "EOF while parsing an object at line 1 column 32"),
      fails(R"({"type":"subscribe",5:"a"})", "key must be a string at line 1 column 21"),
      fails("", "EOF while parsing a value at line 1 column 0"),
      // Nesting: 127 levels in a skipped member read; one more does not.
      reads(deep, CM{CM::Subscribe{"a"}}),
      fails(too_deep, "recursion limit exceeded at line 1 column 164"),
      // Members a variant does not have are skipped whatever they hold, repeated or not.
      reads(R"({"type":"subscribe","x":{"a":[1,{"b":null}]},"x":2,"thread":"a","x":"y"})", CM{CM::Subscribe{"a"}}),
      fails(R"({"type":"subscribe","thread":"a","thread":"a"})", "duplicate field `thread`"),
      // Array form: every member by position.
      reads(R"(["hello","k","box",1])", hello),
      fails(R"(["hello","k","box"])", "invalid length 2, expected struct variant ClientMessage::Hello with 3 elements"),
      fails(R"(["hello","k","box",1,2])", "invalid length 4, expected 3 elements in sequence"),
      fails(R"(["subscribe"])", "invalid length 0, expected struct variant ClientMessage::Subscribe with 1 element"),
      fails(R"(["subscribe","a","b"])", "invalid length 2, expected 1 element in sequence"),
  });
}

TEST(ClientReader, Variants) {
  const std::string create_head =
      R"({"type":"create","reference":3,"project":"/p","instance":"i","provider":"claude","permission_mode":"default",)"
      R"("reasoning":"high","fast_mode":false,"text":"hi","attachments":[])";
  CM::Create create{3, "/p", "i", Provider::Claude, std::nullopt, "default", "high", false, true, std::nullopt, "hi", {}};
  CM::Create with_model = create;
  with_model.model = "m";
  with_model.attachments = {Upload{"a.png", "AAAA"}};
  check({
      // hello
      reads(R"({"type":"hello","key":"k","name":"n","protocol":4294967295})", CM{CM::Hello{"k", "n", 4294967295u}}),
      reads(R"({"type":"hello","key":"k","name":"n","protocol":2})", CM{CM::Hello{"k", "n", 2}}),
      fails(R"({"type":"hello","key":"k","name":"n","protocol":4294967296})",
            "invalid value: integer `4294967296`, expected u32"),
      fails(R"({"type":"hello","key":"k","name":"n","protocol":-1})", "invalid value: integer `-1`, expected u32"),
      fails(R"({"type":"hello","key":"k","name":"n","protocol":1.0})",
            "invalid type: floating point `1.0`, expected u32"),
      fails(R"({"type":"hello","key":"k","name":"n","protocol":"1"})", "invalid type: string \"1\", expected u32"),
      fails(R"({"type":"hello"})", "missing field `key`"),
      fails(R"({"type":"hello","key":"k","name":"n"})", "missing field `protocol`"),
      reads(R"({"type":"hello","key":"k","name":"n","protocol":1,"version":"2","beta":true,"x":{"y":[]}})",
            CM{CM::Hello{"k", "n", 1}}),
      // subscribe, unsubscribe, list_folders
      fails(R"({"type":"subscribe","thread":"a","thread":"b"})", "duplicate field `thread`"),
      reads(R"({"type":"unsubscribe","thread":""})", CM{CM::Unsubscribe{""}}),
      fails(R"({"type":"unsubscribe","thread":null})", "invalid type: unit value, expected a string"),
      fails(R"({"type":"list_folders","path":5})", "invalid type: integer `5`, expected a string"),
      reads(R"({"type":"list_folders","path":"~/src"})", CM{CM::ListFolders{"~/src"}}),
      // create
      reads(create_head + R"(,"worktree":true})", CM{create}),
      reads(create_head + R"(,"worktree":true,"model":null,"base":null})", CM{create}),
      reads(R"({"type":"create","reference":3,"project":"/p","instance":"i","provider":{"claude":null},)"
            R"("model":"m","permission_mode":"default","reasoning":"high","fast_mode":false,"worktree":true,)"
            R"("base":null,"text":"hi","attachments":[{"data":"AAAA","name":"a.png","size":4}]})",
            CM{with_model}),
      fails(create_head + R"(,"worktree":true,"base":5})", "invalid type: integer `5`, expected a string"),
      fails(create_head + "}", "missing field `worktree`"),
      fails(R"({"type":"create","reference":3,"project":"/p","instance":"i","provider":"claude","permission_mode":"d",)"
            R"("reasoning":"h","fast_mode":1,"worktree":true,"text":"","attachments":[]})",
            "invalid type: integer `1`, expected a boolean"),
      fails(R"({"type":"create","fast_mode":null})", "invalid type: unit value, expected a boolean"),
      fails(R"({"type":"create","provider":"codex"})", "unknown variant `codex`, expected one of `claude`, `pi`, `jcode`"),
      fails(R"({"type":"create","provider":"Claude"})", "unknown variant `Claude`, expected one of `claude`, `pi`, `jcode`"),
      fails(R"({"type":"create","provider":{"pi":null,"jcode":null}})",
            "invalid value: map, expected map with a single key"),
      fails(R"({"type":"create","provider":1})", "invalid type: integer `1`, expected string or map"),
      fails(R"({"type":"create","project":1})", "invalid type: integer `1`, expected path string"),
      fails(create_head.substr(0, create_head.size() - 16) + R"("attachments":null,"worktree":true})",
            "invalid type: unit value, expected a sequence"),
      fails(create_head.substr(0, create_head.size() - 16) + R"("attachments":[{"name":"a"}],"worktree":true})",
            "missing field `data`"),
      fails(create_head.substr(0, create_head.size() - 16) + R"("attachments":[{}],"worktree":true})",
            "missing field `name`"),
      fails(create_head.substr(0, create_head.size() - 16) + R"("attachments":[["a"]],"worktree":true})",
            "invalid length 1, expected struct Upload with 2 elements"),
      fails(create_head.substr(0, create_head.size() - 16) + R"("attachments":[["a","b","c"]],"worktree":true})",
            "invalid length 3, expected 2 elements in sequence"),
      fails(create_head.substr(0, create_head.size() - 16) + R"("attachments":[{"name":"a","name":"b"}],"worktree":true})",
            "duplicate field `name`"),
      reads(R"(["create",3,"/p","i","claude",null,"default","high",false,true,null,"hi",[]])", CM{create}),
      reads(R"(["create",3,"/p","i","claude","m","default","high",false,true,null,"hi",[["a.png","AAAA"]]])",
            CM{with_model}),
      fails(R"(["create",3,"/p","i","claude",null,"default","high",false,true,null,"hi"])",
            "invalid length 11, expected struct variant ClientMessage::Create with 12 elements"),
      fails(R"(["create",3,"/p","i","claude",null,"default","high",false,true,null,"hi",[],0])",
            "invalid length 13, expected 12 elements in sequence"),
      // terminal_open, terminal_input, terminal_resize, terminal_close
      reads(R"({"type":"terminal_open","terminal":1,"project":"/p","columns":80,"lines":24})",
            CM{CM::TerminalOpen{1, std::nullopt, "/p", 80, 24}}),
      reads(R"({"type":"terminal_open","terminal":1,"thread":null,"project":"/p","columns":80,"lines":24})",
            CM{CM::TerminalOpen{1, std::nullopt, "/p", 80, 24}}),
      reads(R"(["terminal_open",1,null,"/p",80,24])", CM{CM::TerminalOpen{1, std::nullopt, "/p", 80, 24}}),
      reads(R"(["terminal_open",1,"t","/p",80,24])", CM{CM::TerminalOpen{1, "t", "/p", 80, 24}}),
      fails(R"(["terminal_open",1,null,"/p",80])",
            "invalid length 4, expected struct variant ClientMessage::TerminalOpen with 5 elements"),
      fails(R"({"type":"terminal_open","terminal":1,"project":2})", "invalid type: integer `2`, expected path string"),
      reads(R"({"type":"terminal_resize","terminal":18446744073709551615,"columns":0,"lines":65535})",
            CM{CM::TerminalResize{18446744073709551615u, 0, 65535}}),
      fails(R"({"type":"terminal_resize","terminal":1,"columns":65536,"lines":1})",
            "invalid value: integer `65536`, expected u16"),
      fails(R"({"type":"terminal_resize","terminal":1,"columns":70000,"lines":1})",
            "invalid value: integer `70000`, expected u16"),
      fails(R"({"type":"terminal_resize","terminal":1,"columns":-1,"lines":1})",
            "invalid value: integer `-1`, expected u16"),
      fails(R"({"type":"terminal_resize","terminal":1,"columns":80.0,"lines":1})",
            "invalid type: floating point `80.0`, expected u16"),
      fails(R"({"type":"terminal_close","terminal":18446744073709551616})",
            "invalid type: floating point `18446744073709552000.0`, expected u64"),
      fails(R"({"type":"terminal_close"})", "missing field `terminal`"),
      reads(R"({"type":"terminal_input","terminal":2,"data":""})", CM{CM::TerminalInput{2, ""}}),
      reads(R"({"type":"terminal_input","terminal":2,"data":"not base64!"})", CM{CM::TerminalInput{2, "not base64!"}}),
      // update_settings, add_project: their own readers, errors passed on
      fails(R"({"type":"update_settings"})", "missing field `patch`"),
      fails(R"({"type":"add_project","source":{"kind":"folder"}})", "missing field `path`"),
      fails(R"({"type":"add_project","source":{"kind":"folder","path":"/a","path":"/b"}})", "duplicate field `path`"),
      reads(R"({"type":"add_project","source":{"kind":"folder","path":"/a","x":1,"x":2}})",
            CM{CM::AddProject{ProjectSource{ProjectSource::Folder{"/a"}}}}),
      // action and device: their members' own tags do not clash with the message's
      fails(R"({"type":"action","thread":"t1"})", "missing field `action`"),
      fails(R"({"type":"action","thread":"t1","action":{"ix":1}})", "missing field `action`"),
      reads(R"({"type":"device","request":7,"call":{"call":"list"}})", device(DC::List{})),
      fails(R"({"type":"device","request":7,"call":null})",
            "invalid type: unit value, expected internally tagged enum DeviceCall"),
      fails(R"({"type":"device","call":{"call":"list"}})", "missing field `request`"),
  });
}

TEST(ClientReader, ThreadActions) {
  const std::string tags =
      "`send`, `queue`, `steer_queued`, `remove_queued`, `interrupt`, `permission`, `answer`, `ask_submit`, "
      "`ask_skip`, `background`, `stop_task`, `set_model`, `set_permission_mode`, `set_reasoning`, `set_fast_mode`, "
      "`settle`, `unsettle`, `pin`, `snooze`, `rename`, `cancel_resume`, `schedule_resume`, `delete`";
  check({
      fails(action_frame(R"({"action":"send","text":"hi"})"), "missing field `attachments`"),
      reads(action_frame(R"({"action":"send","text":"hi","attachments":[]})"), action(TA::Send{"hi", {}})),
      fails(action_frame(R"({"action":"send"})"), "missing field `text`"),
      reads(action_frame(R"({"action":"set_model"})"), action(TA::SetModel{})),
      reads(action_frame(R"({"action":"set_model","model":null})"), action(TA::SetModel{})),
      fails(action_frame(R"(["set_model"])"),
            "invalid length 0, expected struct variant ThreadAction::SetModel with 1 element"),
      reads(action_frame(R"(["set_model",null])"), action(TA::SetModel{})),
      reads(action_frame(R"({"action":"snooze"})"), action(TA::Snooze{})),
      fails(action_frame(R"({"action":"snooze","until":-1})"), "invalid value: integer `-1`, expected u64"),
      fails(action_frame(R"({"action":"snooze","until":1.5})"), "invalid type: floating point `1.5`, expected u64"),
      reads(action_frame(R"({"action":"snooze","until":1700000000000})"), action(TA::Snooze{1700000000000u})),
      fails(action_frame(R"({"action":"pin","pinned":1})"), "invalid type: integer `1`, expected a boolean"),
      fails(action_frame(R"({"action":"pin","pinned":"true"})"), "invalid type: string \"true\", expected a boolean"),
      reads(action_frame(R"({"action":"steer_queued","ix":18446744073709551615})"),
            action(TA::SteerQueued{18446744073709551615u})),
      fails(action_frame(R"({"action":"steer_queued","ix":-1})"), "invalid value: integer `-1`, expected u64"),
      fails(action_frame(R"({"action":"steer_queued","ix":0.0})"), "invalid type: floating point `0.0`, expected u64"),
      fails(action_frame(R"({"action":"steer_queued","ix":"0"})"), "invalid type: string \"0\", expected u64"),
      fails(action_frame(R"({"action":"steer_queued","index":0})"), "missing field `ix`"),
      reads(action_frame(R"({"action":"permission","ix":2,"decision":"maybe"})"), action(TA::Permission{2, "maybe"})),
      reads(action_frame(R"({"action":"set_permission_mode","mode":"sometimes"})"),
            action(TA::SetPermissionMode{"sometimes"})),
      reads(action_frame(R"({"action":"ask_submit","ix":1,"answers":[]})"), action(TA::AskSubmit{1, {}})),
      reads(action_frame(R"({"action":"ask_submit","ix":1,"answers":["a","b"]})"), action(TA::AskSubmit{1, {"a", "b"}})),
      fails(action_frame(R"({"action":"ask_submit","ix":1,"answers":["a",null]})"),
            "invalid type: unit value, expected a string"),
      fails(action_frame(R"({"action":"ask_submit","ix":1,"answers":null})"),
            "invalid type: unit value, expected a sequence"),
      fails(action_frame(R"({"action":"answer","option":1})"), "missing field `ix`"),
      fails(action_frame(R"({"action":"answer","option":-1})"), "invalid value: integer `-1`, expected u64"),
      fails(action_frame(R"({"action":"rename","title":"a","title":"a"})"), "duplicate field `title`"),
      reads(action_frame(R"({"action":"rename","title":""})"), action(TA::Rename{""})),
      reads(action_frame(R"({"action":"interrupt","ix":3})"), action(TA::Interrupt{})),
      fails(action_frame(R"(["interrupt",3])"), "invalid length 1, expected 0 elements in sequence"),
      reads(action_frame(R"({"action":18,"until":1700000000000})"), action(TA::Snooze{1700000000000u})),
      fails(action_frame(R"({"action":23})"), "invalid value: integer `23`, expected variant index 0 <= i < 23"),
      fails(action_frame(R"({"action":-1})"), "invalid type: integer `-1`, expected variant identifier"),
      fails(action_frame(R"({"action":"Send"})"), "unknown variant `Send`, expected one of " + tags),
      fails(action_frame(R"({"action":"settle","action":"settle"})"), "duplicate field `action`"),
      fails(action_frame(R"(["send","a",[],1])"), "invalid length 3, expected 2 elements in sequence"),
      fails(action_frame(R"(["send","a"])"), "invalid length 1, expected struct variant ThreadAction::Send with 2 elements"),
      fails(action_frame(R"([])"), "missing field `action`"),
      fails(action_frame(R"("settle")"), "invalid type: string \"settle\", expected internally tagged enum ThreadAction"),
      reads(action_frame(R"({"ix":4,"action":"remove_queued"})"), action(TA::RemoveQueued{4})),
      reads(action_frame(R"(["remove_queued",4])"), action(TA::RemoveQueued{4})),
      reads(action_frame(R"([22])"), action(TA::Delete{})),
      // A member of the message named like the nested tag does not interfere.
      reads(R"({"action":{"action":"settle"},"type":"action","thread":"t1"})", action(TA::Settle{})),
  });
}

TEST(ClientReader, DeviceCalls) {
  const std::string tags =
      "`watch`, `list`, `configure`, `retry`, `open`, `close`, `detail`, `action`, `screenshot`, `accessibility`";
  check({
      reads(device_frame(R"({"call":"configure"})"), device(DC::Configure{})),
      reads(device_frame(R"({"call":"configure","enabled":null})"), device(DC::Configure{})),
      reads(device_frame(R"({"call":"configure","agent_access":true})"), device(DC::Configure{std::nullopt, true, std::nullopt})),
      fails(device_frame(R"({"call":"configure","enabled":1})"), "invalid type: integer `1`, expected a boolean"),
      fails(device_frame(R"(["configure",null,null])"),
            "invalid length 2, expected struct variant DeviceCall::Configure with 3 elements"),
      reads(device_frame(R"(["configure",null,null,null])"), device(DC::Configure{})),
      fails(device_frame(R"({"call":"open","thread":"t","device":"d"})"), "missing field `boot`"),
      fails(device_frame(R"({"call":"open","device":"d"})"), "missing field `thread`"),
      reads(device_frame(R"({"device":"d","thread":"t","call":"open","boot":true})"), device(DC::Open{"t", "d", true})),
      reads(device_frame(R"({"call":"close","thread":"t","shutdown":false})"), device(DC::Close{"t", std::nullopt, false})),
      fails(device_frame(R"({"call":"close","thread":"t"})"), "missing field `shutdown`"),
      reads(device_frame(R"(["close","t",null,true])"), device(DC::Close{"t", std::nullopt, true})),
      reads(device_frame(R"({"call":"detail","device":"d","thread":"t"})"), device(DC::Detail{"d"})),
      fails(device_frame(R"({"call":"detail","device":"d","device":"d"})"), "duplicate field `device`"),
      fails(device_frame(R"({"call":"detail","device":null})"), "invalid type: unit value, expected a string"),
      fails(device_frame(R"({"call":"open","thread":1,"device":"d","boot":true})"),
            "invalid type: integer `1`, expected a string"),
      reads(device_frame(R"({"call":9,"device":"d"})"), device(DC::Accessibility{"d"})),
      reads(device_frame(R"({"call":8,"device":"d"})"), device(DC::Screenshot{"d"})),
      reads(device_frame(R"({"call":2})"), device(DC::Configure{})),
      fails(device_frame(R"({"call":10})"), "invalid value: integer `10`, expected variant index 0 <= i < 10"),
      fails(device_frame(R"({"call":"9"})"), "unknown variant `9`, expected one of " + tags),
      fails(device_frame(R"({"call":-1})"), "invalid type: integer `-1`, expected variant identifier"),
      fails(device_frame(R"({"call":2.0})"), "invalid type: floating point `2.0`, expected variant identifier"),
      fails(device_frame(R"(["list",1])"), "invalid length 1, expected 0 elements in sequence"),
      reads(device_frame(R"({"call":"list","device":"d","x":[1]})"), device(DC::List{})),
      reads(device_frame(R"(["watch"])"), device(DC::Watch{})),
      reads(device_frame(R"({"call":"retry"})"), device(DC::Retry{})),
      fails(device_frame(R"({"call":"action","device":"d","action":{"tap":{},"swipe":{}}})"),
            "invalid value: map, expected map with a single key"),
      fails(device_frame(R"({"call":"action","device":"d","action":3})"),
            "invalid type: integer `3`, expected string or map"),
      reads(device_frame(R"({"call":"action","device":"d","action":"home"})"),
            device(DC::Action{"d", DeviceAction{"home", json::Value()}})),
      reads(device_frame(R"({"call":"action","device":"d","action":{"tap":{"x":1,"y":2}}})"),
            device(DC::Action{"d", DeviceAction{"tap", json::Value{{"x", 1}, {"y", 2}}}})),
      fails(device_frame(R"("screenshot")"), "invalid type: string \"screenshot\", expected internally tagged enum DeviceCall"),
      fails(device_frame(R"({"call":"list","call":"list"})"), "duplicate field `call`"),
      fails(device_frame(R"({"device":"d"})"), "missing field `call`"),
      fails(device_frame(R"([])"), "missing field `call`"),
  });
}

}  // namespace client_rows
}  // namespace qc::remote
