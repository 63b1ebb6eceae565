// The small records of a thread file: delegation, queued message, worktree, worktree plan, pull
// request and turn changes, in their object and array forms.

#include <gtest/gtest.h>

#include "json/json.h"
#include "records/delegation.h"
#include "records/pull_request.h"
#include "records/queued_message.h"
#include "records/record_time.h"
#include "records/turn_changes.h"
#include "records/worktree.h"

namespace qc {
namespace {

struct Case {
  const char* input;
  const char* written;  // nullptr: rejected with `error` (its start)
  const char* error = nullptr;
};

template <class Record, std::size_t N, class Write>
void check_all(const Case (&cases)[N], Write write) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto read = Record::parse(c.input);
    if (c.written) {
      ASSERT_TRUE(read) << read.error;
      std::string out;
      write(*read.value, out);
      EXPECT_EQ(out, c.written);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error.substr(0, std::string(c.error).size()), c.error) << read.error;
    }
  }
}

TEST(RecordForms, Delegation) {
  const Case cases[] = {
      {R"({"parent":"p"})", R"({"parent":"p","delivered":false,"cancelled":false})"},
      {R"(["p",true])", R"({"parent":"p","delivered":true,"cancelled":false})"},
      {R"({"delivered":true})", nullptr, "missing field `parent`"},
      {R"([])", nullptr, "invalid length 0, expected struct Delegation with 3 elements"},
      {R"({"parent":"p","cancelled":null})", nullptr, "invalid type: unit value, expected a boolean"},
  };
  check_all<Delegation>(cases, [](const Delegation& d, std::string& out) { d.serialize(out); });
}

TEST(RecordForms, QueuedMessage) {
  const Case cases[] = {
      {R"({"attachments":[],"text":"t"})", R"({"text":"t","attachments":[]})"},
      {R"(["t",["/a","/b c"]])", R"({"text":"t","attachments":["/a","/b c"]})"},
      {R"(["t"])", nullptr, "invalid length 1, expected struct QueuedMessage with 2 elements"},
      {R"({"text":"t"})", nullptr, "missing field `attachments`"},
      {R"({"text":"t","attachments":null})", nullptr, "invalid type: unit value, expected a sequence"},
      {R"({"text":"t","attachments":[null]})", nullptr, "invalid type: unit value, expected path string"},
  };
  check_all<QueuedMessage>(cases, [](const QueuedMessage& m, std::string& out) { EXPECT_FALSE(m.serialize(out)); });
}

TEST(RecordForms, WorktreeAndPlan) {
  const Case worktrees[] = {
      {R"({"repo":"/r","branch":"b","root":"/w"})", R"({"root":"/w","branch":"b","repo":"/r"})"},
      {R"(["/w","b","/r"])", R"({"root":"/w","branch":"b","repo":"/r"})"},
      {R"({"root":"/w","branch":"b"})", nullptr, "missing field `repo`"},
      {R"(["/w","b"])", nullptr, "invalid length 2, expected struct Worktree with 3 elements"},
  };
  check_all<Worktree>(worktrees, [](const Worktree& w, std::string& out) { EXPECT_FALSE(w.serialize(out)); });

  const Case plans[] = {
      {R"({"project":"/p","from_origin":false,"submodules":"skip"})",
       R"({"project":"/p","base":null,"from_origin":false,"submodules":"skip"})"},
      {R"({"project":"/p","base":null,"from_origin":false,"submodules":"skip"})",
       R"({"project":"/p","base":null,"from_origin":false,"submodules":"skip"})"},
      {R"(["/p","main",true,"recursive"])",
       R"({"project":"/p","base":"main","from_origin":true,"submodules":"recursive"})"},
      {R"(["/p",null,true])", nullptr, "invalid length 3, expected struct WorktreePlan with 4 elements"},
      {R"({"project":"/p","from_origin":false,"submodules":"TOP_LEVEL"})", nullptr, "unknown variant `TOP_LEVEL`"},
      {R"({"project":"/p","from_origin":false,"submodules":1})", nullptr, "invalid type: integer `1`"},
  };
  check_all<WorktreePlan>(plans, [](const WorktreePlan& p, std::string& out) { EXPECT_FALSE(p.serialize(out)); });

  std::string out;
  EXPECT_EQ(Worktree({"/w", "b", "/\xc0"}).serialize(out), "path contains invalid UTF-8 characters");
  EXPECT_EQ(out, "");
}

TEST(RecordForms, PullRequest) {
  const Case cases[] = {
      {R"({"state":"","url":"u","number":18446744073709551615})",
       R"({"number":18446744073709551615,"url":"u","state":""})"},
      {R"([1,"u","MERGED"])", R"({"number":1,"url":"u","state":"MERGED"})"},
      {R"({"number":-1,"url":"u","state":"s"})", nullptr, "invalid value: integer `-1`, expected u64"},
      {R"({"number":1e2,"url":"u","state":"s"})", nullptr, "invalid type: floating point `100.0`, expected u64"},
      {R"([1,"u"])", nullptr, "invalid length 2, expected struct PullRequest with 3 elements"},
  };
  check_all<PullRequest>(cases, [](const PullRequest& p, std::string& out) { p.serialize(out); });
}

TEST(RecordForms, TurnChanges) {
  const Case cases[] = {
      {R"({"files":[{"path":"b","added":null},{"removed":4294967297,"path":"a"}],"head":"h","base":"b"})",
       R"({"base":"b","head":"h","files":[{"path":"b","added":null,"removed":null},{"path":"a","added":null,"removed":4294967297}]})"},
      {R"(["b","h",[["p",1,2]]])", R"({"base":"b","head":"h","files":[{"path":"p","added":1,"removed":2}]})"},
      {R"(["b","h",[["p",1]]])", nullptr, "invalid length 2, expected struct FileChange with 3 elements"},
      {R"({"base":"b","head":"h"})", nullptr, "missing field `files`"},
      {R"({"base":"b","head":"h","files":{}})", nullptr, "invalid type: map, expected a sequence"},
  };
  check_all<TurnChanges>(cases, [](const TurnChanges& t, std::string& out) { t.serialize(out); });

  // The thread's list of (turn_end index, changes) pairs.
  for (const char* bad :
       {R"([[0]])", R"([[0,{"base":"b","head":"h","files":[]},1]])", R"([[-1,{"base":"b","head":"h","files":[]}]])",
        R"([[0.5,{"base":"b","head":"h","files":[]}]])", R"([{}])"}) {
    SCOPED_TRACE(bad);
    json::Value v = json::Value::parse(bad);
    std::vector<TurnChangesEntry> entries;
    EXPECT_TRUE(take(v, entries));
  }
  json::Value v = json::Value::parse(R"([[3,{"base":"b","head":"h","files":[]}],[1,["x","y",[]]]])");
  std::vector<TurnChangesEntry> entries;
  ASSERT_FALSE(take(v, entries));
  std::string out;
  serialize_turn_changes(out, entries);
  EXPECT_EQ(out, R"([[3,{"base":"b","head":"h","files":[]}],[1,{"base":"x","head":"y","files":[]}]])");
  json::Value empty = json::Value::array();
  EXPECT_FALSE(take(empty, entries));
  EXPECT_TRUE(entries.empty());
}

TEST(RecordForms, TimesAreWholeMillisecondsSinceTheEpoch) {
  using namespace std::chrono;
  const auto epoch = system_clock::time_point{};
  EXPECT_EQ(millis_since_epoch(epoch + milliseconds(1700000000123) + microseconds(999)), 1700000000123u);
  EXPECT_EQ(millis_since_epoch(epoch - milliseconds(5)), 0u);
  EXPECT_EQ(wall_time(1700000000123), epoch + milliseconds(1700000000123));
  EXPECT_EQ(wall_time(0), epoch);
  EXPECT_GT(wall_time(18446744073709551615u), wall_time(1700000000123));  // saturates, never wraps
}

}  // namespace
}  // namespace qc
