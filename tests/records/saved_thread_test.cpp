// Thread files: the fixture corpus read and written back, the strict reading rules, and the
// thread-file store with the real record (skipping lines, saving, unwritable paths).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "records/record_fixtures.h"
#include "records/saved_thread.h"
#include "records/thread_file_store.h"
#include "store/thread_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

using test::fixture_files;
using test::read_text;
using test::thread_fixtures;

std::string rewrite(const std::string& text, std::string* error = nullptr) {
  auto read = SavedThread::parse(text);
  if (!read) {
    if (error) *error = read.error;
    return {};
  }
  auto bytes = read.value->serialize();
  return bytes ? *bytes.bytes : "write failed: " + bytes.error;
}

TEST(SavedThreadCorpus, CanonicalFilesRoundTripByteForByte) {
  const auto files = fixture_files("valid");
  ASSERT_GE(files.size(), 4u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = read_text(file);
    std::string error;
    EXPECT_EQ(rewrite(text, &error), text) << error;
  }
}

TEST(SavedThreadCorpus, OtherAcceptedFormsWriteTheCanonicalForm) {
  int cases = 0;
  for (const auto& file : fixture_files("readable")) {
    const std::string name = file.filename().string();
    if (name.find(".expected.") != std::string::npos) continue;
    SCOPED_TRACE(name);
    auto expected = file;
    expected.replace_extension(".expected.json");
    std::string error;
    EXPECT_EQ(rewrite(read_text(file), &error), read_text(expected)) << error;
    ++cases;
  }
  EXPECT_GE(cases, 7);
}

// The error each rejected file gives (its start; where a position is given, up to the column).
struct Rejected {
  const char* file;
  const char* error;
};

const Rejected kRejected[] = {
    {"array-36", "invalid length 36, expected struct SavedThread with 38 elements at line 1 column 221"},
    {"created-float", "invalid type: floating point `1700000000000.0`, expected u64 at line 1 column 417"},
    {"created-negative", "invalid value: integer `-5`, expected u64 at line 1 column 404"},
    {"deep-128", "recursion limit exceeded"},
    {"delegation-no-parent", "missing field `parent` at line 1 column 691"},
    {"duplicate-id", "duplicate field `id`"},
    {"file-added-negative", "invalid value: integer `-1`, expected u64"},
    {"item-negative-at", "invalid value: integer `-1`, expected u64"},
    {"item-tag-case",
     "unknown variant `Tool`, expected one of `user`, `assistant`, `tool`, `notice`, `task_event`, `question`, "
     "`turn_end`"},
    {"member-no-label", "missing field `label`"},
    {"missing-items", "missing field `items` at line 1 column 649"},
    {"missing-queue", "missing field `queue`"},
    {"notice-array-short", "invalid length 1, expected struct variant SavedItem::Notice with 2 elements"},
    {"open-brace", "EOF while parsing an object at line 1 column 1"},
    {"pr-number-fraction", "invalid type: floating point `1.5`, expected u64"},
    {"provider-case", "unknown variant `Claude`, expected one of `claude`, `pi`, `jcode`"},
    {"queue-no-attachments", "missing field `attachments`"},
    {"second-value", "trailing characters"},
    {"submodules-case", "unknown variant `Top_Level`, expected one of `skip`, `top_level`, `recursive`"},
    {"tool-pair-three", "invalid length 3, expected a tuple of size 2"},
    {"tool-without-count", "missing field `subagent_tool_count`"},
    {"trailing-text", "trailing characters"},
    {"turn-change-one", "invalid length 1, expected a tuple of size 2"},
    {"turn-change-three", "invalid length 3, expected a tuple of size 2"},
    {"unread-null", "invalid type: unit value, expected a boolean at line 1 column 516"},
    {"worktree-no-repo", "missing field `repo`"},
};

TEST(SavedThreadCorpus, InvalidFilesAreRejectedWithTheReadersMessage) {
  for (const auto& [file, error] : kRejected) {
    SCOPED_TRACE(file);
    auto read = SavedThread::parse(read_text(thread_fixtures("invalid") / (std::string(file) + ".json")));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error.substr(0, std::string(error).size()), error) << read.error;
    // Every rejection names where it happened.
    EXPECT_NE(read.error.find(" at line "), std::string::npos) << read.error;
  }
}

TEST(SavedThreadReading, ARepeatedKeyFailsOnlyAmongTheRecordsOwnKeys) {
  const std::string minimal = read_text(thread_fixtures("valid") / "minimal.json");
  struct Case {
    const char* from;
    const char* to;
    const char* error;  // nullptr: the file reads
  };
  const Case cases[] = {
      {"}", R"(,"future":{"k":1,"k":[{"k":2,"k":3}]}})", nullptr},
      {R"("items":[])",
       R"("items":[{"type":"tool","id":"i","name":"n","input":{"a":1,"a":2},"state":"done","subagent_tool_count":0}])",
       nullptr},
      {"}", R"(,"id":"again"})", "duplicate field `id`"},
      {"}", R"(,"delegation":{"parent":"p","parent":"q"}})", "duplicate field `parent`"},
      {R"("queue":[])", R"("queue":[{"text":"a","attachments":[],"text":"b"}])", "duplicate field `text`"},
      {R"("turn_changes":[])", R"("turn_changes":[[0,{"base":"b","head":"h","files":[{"path":"a","path":"b"}]}]])",
       "duplicate field `path`"},
      {R"("worktree":null)", R"("worktree":{"root":"/r","branch":"b","repo":"/q","branch":"c"})",
       "duplicate field `branch`"},
      {R"("items":[])", R"("items":[{"type":"notice","error":false,"text":"a","text":"b"}])", "duplicate field `text`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = minimal;
    const std::size_t at = std::string_view(c.from) == "}" ? text.size() - 1 : text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(c.from), c.to);
    auto read = SavedThread::parse(text);
    if (!c.error) {
      EXPECT_TRUE(read) << read.error;
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error.substr(0, std::strlen(c.error)), c.error) << read.error;
    }
  }
  // The array form is held to the same rule by position.
  const std::string array = read_text(thread_fixtures("readable") / "array-37.json");
  std::string repeated = array;
  repeated.replace(repeated.find("null"), 4, R"({"root":"/r","root":"/s","branch":"b","repo":"/q"})");
  EXPECT_EQ(SavedThread::parse(repeated).error.substr(0, 22), "duplicate field `root`");
}

TEST(SavedThreadReading, DefaultsApplyOnlyToMissingKeys) {
  auto read = SavedThread::parse(read_text(thread_fixtures("readable") / "missing-defaults.json"));
  ASSERT_TRUE(read) << read.error;
  EXPECT_TRUE(read.value->auto_settle);
  EXPECT_FALSE(read.value->title_custom || read.value->unread || read.value->woke || read.value->archived);
  EXPECT_FALSE(read.value->worktree || read.value->branch || read.value->snoozed_until);
  EXPECT_FALSE(read.value->delegation);

  auto full = SavedThread::parse(read_text(thread_fixtures("valid") / "full.json"));
  ASSERT_TRUE(full) << full.error;
  EXPECT_EQ(full.value->provider, Provider::Pi);
  EXPECT_EQ(full.value->context_window, 18446744073709551615u);
  EXPECT_EQ(full.value->permission_mode, "someFutureMode");  // free text, kept as it is
  ASSERT_TRUE(full.value->delegation);
  EXPECT_TRUE(full.value->delegation->cancelled);
  ASSERT_EQ(full.value->turn_changes.size(), 2u);
  EXPECT_EQ(full.value->turn_changes[0].second.files[1].added, 5000000000u);
}

TEST(SavedThreadWriting, ShapeOfTheWrittenObject) {
  SavedThread t;
  t.id = "T";
  t.total_cost = 0.1;
  std::string text = *t.serialize().bytes;
  EXPECT_EQ(text.substr(0, 7), "{\"id\":\"");
  EXPECT_NE(text.find("\"worktree\":null,\"pending_worktree\":null,\"pull_request\":null,\"branch\":null"),
            std::string::npos);
  EXPECT_NE(text.find("\"queue\":[],\"working\":false,\"items\":[],\"turn_changes\":[]}"), std::string::npos);
  EXPECT_EQ(text.find("delegation"), std::string::npos);
  EXPECT_EQ(SavedThread::parse(text).value->total_cost, 0.1);

  t.delegation = Delegation{"P", true, false};
  text = *t.serialize().bytes;
  EXPECT_EQ(text.substr(text.size() - 63), "\"delegation\":{\"parent\":\"P\",\"delivered\":true,\"cancelled\":false}}");

  // A cost that is not a number would leave an unreadable file behind; it is written as 0.
  t.total_cost = std::nan("");
  auto back = SavedThread::parse(*t.serialize().bytes);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->total_cost, 0.0);
}

TEST(SavedThreadWriting, PathsThatAreNotUtf8FailTheWholeRecord) {
  const std::string bad = "/home/u/\xff\xfe";
  auto with = [&](auto change) {
    SavedThread t;
    t.id = "T";
    t.project = t.cwd = "/p";
    change(t);
    return t.serialize();
  };
  const std::vector<SavedThread::Bytes> results = {
      with([&](SavedThread& t) { t.project = bad; }),
      with([&](SavedThread& t) { t.cwd = bad; }),
      with([&](SavedThread& t) {
        t.worktree = Worktree{"/r", "b", bad};
      }),
      with([&](SavedThread& t) {
        t.pending_worktree = WorktreePlan{bad, std::nullopt, false, Submodules::Skip};
      }),
      with([&](SavedThread& t) {
        t.queue = {QueuedMessage{"m", {"/ok", bad}}};
      }),
  };
  for (const auto& r : results) {
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "path contains invalid UTF-8 characters");
  }
  // The buffer form leaves what was already in the buffer alone.
  std::string out = "prefix";
  SavedThread t;
  t.project = bad;
  EXPECT_TRUE(t.serialize(out));
  EXPECT_EQ(out, "prefix");
}

// ---------------------------------------------------------------------------------------------
// The store with the real record

class ThreadStore : public ::testing::Test {
 protected:
  std::filesystem::path threads() const { return data_.path() / "quorline-code" / "threads"; }

  test::TempDir data_;
  test::ScopedEnv xdg_data_{"XDG_DATA_HOME", data_.path().c_str()};
};

TEST_F(ThreadStore, LoadsTheCorpusAndSkipsEachInvalidFileWithOneLine) {
  std::filesystem::create_directories(threads());
  std::set<std::string> expected_ids;
  std::size_t readable_files = 0;
  for (const char* folder : {"valid", "readable", "invalid"}) {
    for (const auto& file : fixture_files(folder)) {
      const std::string name = file.filename().string();
      if (name.find(".expected.") != std::string::npos) continue;
      const std::string copy = std::string(folder) + "-" + name;
      std::filesystem::copy_file(file, threads() / copy);
      if (std::string(folder) == "invalid") continue;
      expected_ids.insert(SavedThread::parse(read_text(file)).value->id);
      ++readable_files;
    }
  }
  // Neither leftovers of the atomic writer nor other extensions count.
  std::filesystem::copy_file(thread_fixtures("valid") / "minimal.json", threads() / "stray.json.tmp");
  std::filesystem::copy_file(thread_fixtures("invalid") / "open-brace.json", threads() / "upper.JSON");

  ::testing::internal::CaptureStderr();
  const auto records = load_thread_records();
  const std::string errors = ::testing::internal::GetCapturedStderr();

  std::set<std::string> ids;
  for (const auto& r : records) ids.insert(r.id);
  EXPECT_EQ(ids, expected_ids);
  EXPECT_EQ(records.size(), expected_ids.size());

  for (const auto& [file, error] : kRejected) {
    const std::string line =
        "quorline-code: skipping " + (threads() / ("invalid-" + std::string(file) + ".json")).string() + ": " + error;
    EXPECT_NE(errors.find(line), std::string::npos) << line;
  }
  // Files that repeat an id of another file (the corpus reuses a few) get a line of their own.
  const std::size_t repeated = readable_files - expected_ids.size();
  EXPECT_GT(repeated, 0u);
  // Text that is not UTF-8 is skipped with a line too.
  EXPECT_NE(errors.find("quorline-code: skipping " + (threads() / "invalid-not-utf8.json").string() +
                        ": the file is not valid UTF-8\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(static_cast<std::size_t>(std::count(errors.begin(), errors.end(), '\n')),
            std::size(kRejected) + repeated + 1)
      << errors;
}

TEST_F(ThreadStore, TwoFilesWithOneIdKeepTheFileNamedAfterIt) {
  std::filesystem::create_directories(threads());
  const std::string text = read_text(thread_fixtures("valid") / "minimal.json");  // id t-min
  test::write_text(threads() / "copy.json", text);
  test::write_text(threads() / "t-min.json", text);
  ::testing::internal::CaptureStderr();
  const auto records = load_thread_records();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].id, "t-min");
  EXPECT_NE(errors.find("skipping " + (threads() / "copy.json").string()), std::string::npos) << errors;
}

TEST_F(ThreadStore, SavesOneCompactLineAndKeepsTheOldFileWhenARecordCannotBeWritten) {
  auto record = SavedThread::parse(read_text(thread_fixtures("valid") / "full.json"));
  ASSERT_TRUE(record);
  save_thread_record(*record.value);
  const auto file = threads() / "t-full.json";
  const std::string written = read_text(file);
  EXPECT_EQ(written, read_text(thread_fixtures("valid") / "full.json"));
  EXPECT_EQ(written.find('\n'), std::string::npos);
  auto back = read_thread_record(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *record.value);

  SavedThread broken = *record.value;
  broken.cwd = "/tmp/\xc3\x28";
  ::testing::internal::CaptureStderr();
  save_thread_record(broken);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "quorline-code: couldn't save thread t-full: path contains invalid UTF-8 characters\n");
  EXPECT_EQ(read_text(file), written);

  delete_thread_record("t-full");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(load_thread_records().empty());
}

}  // namespace
}  // namespace qc
