// Host frames as a client reads them, and the link records inside them: required and optional
// members, the records' defaults, kinds and ranges. One row per edge case.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "remote/protocol/server_message.h"

namespace qc::remote {
namespace server_rows {

using SM = ServerMessage;

struct Row {
  std::string frame;
  std::optional<ServerMessage> value;  // none: fails with `error`
  std::string error = {};
};

Row reads(std::string frame, ServerMessage value) { return {std::move(frame), std::move(value)}; }
Row fails(std::string frame, std::string error) { return {std::move(frame), std::nullopt, std::move(error)}; }

void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frame);
    auto read = parse_server_message(row.frame);
    if (row.value) {
      ASSERT_TRUE(read) << read.error;
      EXPECT_EQ(*read.value, *row.value);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error, row.error);
    }
  }
}

// A thread message around a summary's and a detail's text.
std::string thread_frame(const std::string& summary, const std::string& detail = "{}") {
  return R"({"type":"thread","summary":)" + summary + R"(,"detail":)" + detail + R"(,"from":0,"len":0,"items":[]})";
}
SM thread_message(ThreadSummary summary, ThreadDetail detail = {}) {
  return SM{SM::Thread{std::move(summary), std::move(detail), 0, 0, {}}};
}

TEST(ServerReader, Messages) {
  const SM welcome{SM::Welcome{"box", "0.1.6", 1}};
  const std::string tags =
      "`welcome`, `denied`, `state`, `thread`, `created`, `error`, `settings`, `folders`, `project_added`, "
      "`terminal_output`, `terminal_exited`, `device_reply`, `device_state`, `device_opened`, `device_closed`";
  json::Value ok_object{{"a", 1}, {"b", json::Value::array({true, nullptr})}};
  check({
      reads(R"({"type":"welcome","host":"box","version":"0.1.6","protocol":1})", welcome),
      reads(R"({"host":"box","version":"0.1.6","protocol":1,"type":"welcome"})", welcome),
      reads(R"({"type":"welcome","host":"box","version":"0.1.6","protocol":1,"extra":{"x":[]}})", welcome),
      reads("{\"type\":\"welcome\",\"host\":\"box\",\"version\":\"0.1.6\",\"protocol\":1}  \r\n", welcome),
      fails(R"({"type":"welcome","host":"box","version":"0.1.6","protocol":1}x)",
            "trailing characters at line 1 column 63"),
      fails(R"({"type":"welcome","host":"box","version":"0.1.6"})", "missing field `protocol`"),
      fails(R"({"type":"welcome","host":"box","version":"0.1.6","protocol":4294967296})",
            "invalid value: integer `4294967296`, expected u32"),
      fails(R"({"type":"Welcome"})", "unknown variant `Welcome`, expected one of " + tags + " at line 1 column 17"),
      fails(R"({"type":"hello"})", "unknown variant `hello`, expected one of " + tags + " at line 1 column 15"),
      fails(R"({"type":"denied","type":"denied","reason":"x"})", "duplicate field `type` at line 1 column 23"),
      fails(R"({"reason":"x"})", "missing field `type` at line 1 column 14"),
      reads(R"(["denied","Wrong key."])", SM{SM::Denied{"Wrong key."}}),
      // folders: `error` optional, `truncated` required
      reads(R"({"type":"folders","path":"~","folders":[],"truncated":false})", SM{SM::Folders{"~", {}, false, {}}}),
      reads(R"({"type":"folders","path":"~","folders":[{"git":true,"name":"a"}],"truncated":true,"error":null})",
            SM{SM::Folders{"~", {Folder{"a", true}}, true, {}}}),
      fails(R"({"type":"folders","path":"~","folders":[]})", "missing field `truncated`"),
      fails(R"({"type":"folders","path":"~","folders":[{"name":"a"}],"truncated":true})", "missing field `git`"),
      fails(R"({"type":"folders","path":"~","folders":[{"git":true}],"truncated":true})", "missing field `name`"),
      fails(R"({"type":"folders","path":"~","folders":[{"name":"a","git":true,"git":true}],"truncated":true})",
            "duplicate field `git`"),
      // device_reply: `ok` any value, null as absent
      reads(R"({"type":"device_reply","request":4,"ok":null,"error":null})", SM{SM::DeviceReply{4, {}, {}}}),
      reads(R"({"type":"device_reply","request":4})", SM{SM::DeviceReply{4, {}, {}}}),
      reads(R"({"type":"device_reply","request":4,"ok":{"a":1,"b":[true,null]},"error":null})",
            SM{SM::DeviceReply{4, ok_object, {}}}),
      reads(R"({"type":"device_reply","request":4,"ok":{"a":0,"b":[true,null],"a":1}})",
            SM{SM::DeviceReply{4, ok_object, {}}}),
      reads(R"({"type":"device_reply","request":4,"error":"gone"})", SM{SM::DeviceReply{4, {}, "gone"}}),
      reads(R"(["device_reply",4,"x",null])", SM{SM::DeviceReply{4, json::Value("x"), {}}}),
      reads(R"({"type":"device_closed","thread":"t"})", SM{SM::DeviceClosed{"t", {}}}),
      fails(R"({"type":"device_opened","thread":"t"})", "missing field `device`"),
      fails(R"({"type":"device_opened","thread":"t","device":[]})", "invalid type: sequence, expected a map"),
      reads(R"({"type":"device_state","state":{"revision":3}})",
            SM{SM::DeviceState{json::Value{{"revision", 3}}}}),
      // numbers: unsigned, exact, never floats
      fails(R"({"type":"thread","summary":{},"detail":{},"from":-1,"len":0,"items":[]})",
            "invalid value: integer `-1`, expected u64"),
      fails(R"({"type":"thread","summary":{},"detail":{},"from":0,"len":3.0,"items":[]})",
            "invalid type: floating point `3.0`, expected u64"),
      fails(R"({"type":"terminal_output","terminal":"1","data":""})", "invalid type: string \"1\", expected u64"),
      reads(R"({"type":"terminal_exited","terminal":3,"error":null})", SM{SM::TerminalExited{3, {}}}),
      // settings: an object, order kept
      reads(R"({"type":"settings","values":{}})", SM{SM::Settings{json::Value::object()}}),
      fails(R"({"type":"settings","values":[]})", "invalid type: sequence, expected a map"),
      // thread: from == len with no items is valid; items go through the saved item's reader
      reads(thread_frame("{}"), thread_message({})),
      fails(R"({"type":"thread","summary":{},"detail":{},"from":0,"len":1,"items":[{"type":"nope"}]})",
            "unknown variant `nope`, expected one of `user`, `assistant`, `tool`, `notice`, `task_event`, `question`, "
            "`turn_end`"),
      reads(R"({"type":"created","reference":18446744073709551615,"thread":"t"})",
            SM{SM::Created{18446744073709551615u, "t"}}),
      reads(R"({"type":"project_added","path":"/srv/p"})", SM{SM::ProjectAdded{"/srv/p"}}),
      reads(R"({"type":"state","projects":[],"threads":[]})", SM{SM::State{}}),
      fails(R"({"type":"state","projects":[]})", "missing field `threads`"),
      fails(R"({"type":"state","projects":[1],"threads":[]})", "invalid type: integer `1`, expected struct ProjectInfo"),
  });
}

TEST(ServerReader, Records) {
  ThreadSummary cost;
  cost.total_cost = 3.0;
  ThreadSummary parent_none;
  ThreadSummary status;
  status.status = "sleeping";
  ThreadDetail pair;
  pair.turn_changes = {{4, TurnChanges{"a", "b", {FileChange{"f.txt", 1, std::nullopt}}}}};
  ThreadDetail tasks;
  tasks.background_tasks = {RemoteTask{"t1", "build", 0}};
  ThreadDetail queued;
  queued.queue = {QueuedMessage{"later", {"/tmp/a.png"}}};
  queued.pull_request = PullRequest{7, "https://forge.example/pr/7", "OPEN"};
  ProjectInfo plain{"/p", "p", std::nullopt, {}, false, 0, 0};
  check({
      // Every member of a summary may be missing; null only where the kind allows it.
      reads(thread_frame("{}"), thread_message(ThreadSummary{})),
      reads(thread_frame(R"({"parent":null})"), thread_message(parent_none)),
      fails(thread_frame(R"({"created":null})"), "invalid type: unit value, expected u64"),
      reads(thread_frame(R"({"total_cost":3})"), thread_message(cost)),
      fails(thread_frame(R"({"total_cost":"3"})"), "invalid type: string \"3\", expected f64"),
      fails(thread_frame(R"({"fast_mode":1})"), "invalid type: integer `1`, expected a boolean"),
      fails(thread_frame(R"({"pinned":"yes"})"), "invalid type: string \"yes\", expected a boolean"),
      fails(thread_frame(R"({"provider":"codex"})"), "unknown variant `codex`, expected one of `claude`, `pi`, `jcode`"),
      reads(thread_frame(R"({"status":"sleeping","extra":[1,2]})"), thread_message(status)),
      fails(thread_frame(R"({"id":"a","id":"a"})"), "duplicate field `id`"),
      fails(thread_frame("[]"), "invalid type: sequence, expected struct ThreadSummary"),
      fails(thread_frame("null"), "invalid type: unit value, expected struct ThreadSummary"),
      // Details: a turn's changes are (position, changes) pairs.
      reads(thread_frame("{}", R"({"turn_elapsed_ms":null})"), thread_message({}, {})),
      reads(thread_frame("{}", R"({"turn_changes":[[4,{"base":"a","head":"b","files":[{"path":"f.txt","added":1,"removed":null}]}]]})"),
            thread_message({}, pair)),
      fails(thread_frame("{}", R"({"turn_changes":[[4]]})"),
            "invalid length 1, expected a tuple of size 2"),
      fails(thread_frame("{}", R"({"turn_changes":[[4,{"base":"a","head":"b","files":[]},5]]})"),
            "invalid length 3, expected a tuple of size 2"),
      reads(thread_frame("{}", R"({"background_tasks":[{"task_id":"t1","description":"build"}]})"),
            thread_message({}, tasks)),
      fails(thread_frame("{}", R"({"background_tasks":[{"elapsed_ms":-5}]})"), "invalid value: integer `-5`, expected u64"),
      reads(thread_frame("{}", R"({"queue":[{"text":"later","attachments":["/tmp/a.png"]}],)"
                               R"("pull_request":{"number":7,"url":"https://forge.example/pr/7","state":"OPEN"}})"),
            thread_message({}, queued)),
      fails(thread_frame("{}", R"({"queue":[{"text":"a","text":"b","attachments":[]}]})"), "duplicate field `text`"),
      fails(thread_frame("{}", R"({"cwd":null})"), "invalid type: unit value, expected path string"),
      fails(thread_frame("{}", "5"), "invalid type: integer `5`, expected struct ThreadDetail"),
      // Projects
      reads(R"({"type":"state","projects":[{"path":"/p","name":"p","branch":null,"branches":[],"git":false,"added":0,"removed":0}],"threads":[]})",
            SM{SM::State{{plain}, {}}}),
      reads(R"({"type":"state","projects":[{"name":"p","path":"/p"}],"threads":[]})", SM{SM::State{{plain}, {}}}),
      fails(R"({"type":"state","projects":[{"branches":[1]}],"threads":[]})", "invalid type: integer `1`, expected a string"),
      fails(R"({"type":"state","projects":[{"added":1.5}],"threads":[]})", "invalid type: floating point `1.5`, expected u64"),
  });
}

// What a host writes is always readable by its clients: a cost that is not finite goes out as 0
// (a null there would make every later state unreadable), a summary without a parent leaves the
// member out, and a path that is not UTF-8 stops the whole message.
TEST(ServerReader, WrittenRecordsStayReadable) {
  for (double cost : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()}) {
    ThreadSummary summary;
    summary.id = "t";
    summary.total_cost = cost;
    std::string text;
    ASSERT_FALSE((SM{SM::State{{}, {summary}}}.serialize(text)));
    EXPECT_NE(text.find(R"("total_cost":0.0,"has_items":false})"), std::string::npos) << text;
    auto read = parse_server_message(text);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(std::get<SM::State>(read.value->kind).threads.at(0).total_cost, 0.0);
  }
  ThreadSummary child;
  child.parent = "p";
  std::string with_parent, without;
  ASSERT_FALSE(child.serialize(with_parent));
  ASSERT_FALSE(ThreadSummary{}.serialize(without));
  EXPECT_TRUE(with_parent.ends_with(R"(,"has_items":false,"parent":"p"})")) << with_parent;
  EXPECT_EQ(without.find("parent"), std::string::npos) << without;

  const std::filesystem::path bad("/srv/\xff\xfe");
  ThreadSummary summary;
  summary.project = bad;
  ThreadDetail detail;
  detail.cwd = bad;
  ThreadDetail queued;
  queued.queue = {QueuedMessage{"x", {bad}}};
  for (const SM& message : {SM{SM::ProjectAdded{bad}}, SM{SM::State{{ProjectInfo{bad, "", std::nullopt, {}, false, 0, 0}}, {}}},
                            SM{SM::State{{}, {summary}}}, thread_message({}, detail), thread_message({}, queued)}) {
    std::string text = "kept";
    auto error = message.serialize(text);
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(*error, "path contains invalid UTF-8 characters");
    EXPECT_EQ(text, "kept");
  }
}

}  // namespace server_rows
}  // namespace qc::remote
