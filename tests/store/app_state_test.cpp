// state.json: the written form, the reading rules, failures and the compact text.
#include <sys/wait.h>
#include <unistd.h>

#include "store/app_state.h"

#include "store_fixture.h"

using namespace qc::store_test;

namespace {

class AppStateFile : public StoreTest {
 protected:
  std::filesystem::path file = app_dir / "state.json";
};

qc::AppState sample() {
  qc::AppState s;
  s.projects = {{"/home/u/a", "A", 1700000000000}, {"/home/u/é b", "", 0}};
  s.active = "t1";
  s.project_scope = "/home/u/a";
  s.snoozed_expanded = true;
  s.collapsed_projects = {"/home/u/a"};
  s.sidebar_width = 300.5f;
  return s;
}

TEST_F(AppStateFile, WrittenFormHasAllKeysInOrder) {
  qc::save_app_state(qc::AppState{});
  EXPECT_EQ(read_text(file),
            "{\n  \"projects\": [],\n  \"active\": null,\n  \"project_scope\": null,\n  \"working_expanded\": false,\n"
            "  \"snoozed_expanded\": false,\n  \"settled_expanded\": false,\n  \"collapsed_projects\": [],\n"
            "  \"sidebar_width\": null,\n  \"terminal_height\": null\n}");

  qc::save_app_state(sample());
  EXPECT_EQ(read_text(file),
            "{\n  \"projects\": [\n    {\n      \"path\": \"/home/u/a\",\n      \"name\": \"A\",\n"
            "      \"added\": 1700000000000\n    },\n    {\n      \"path\": \"/home/u/é b\",\n      \"name\": \"\",\n"
            "      \"added\": 0\n    }\n  ],\n  \"active\": \"t1\",\n  \"project_scope\": \"/home/u/a\",\n"
            "  \"working_expanded\": false,\n  \"snoozed_expanded\": true,\n  \"settled_expanded\": false,\n"
            "  \"collapsed_projects\": [\n    \"/home/u/a\"\n  ],\n  \"sidebar_width\": 300.5,\n  \"terminal_height\": "
            "null\n}");
  EXPECT_EQ(qc::load_app_state(), sample());
  EXPECT_FALSE(std::filesystem::exists(app_dir / "state.json.tmp"));
}

TEST_F(AppStateFile, CompactTextAndFloats) {
  qc::AppState s;
  s.terminal_height = 0.1f;
  s.sidebar_width = std::numeric_limits<float>::infinity();
  EXPECT_EQ(s.to_json(),
            "{\"projects\":[],\"active\":null,\"project_scope\":null,\"working_expanded\":false,"
            "\"snoozed_expanded\":false,\"settled_expanded\":false,\"collapsed_projects\":[],"
            "\"sidebar_width\":null,\"terminal_height\":0.1}");
}

TEST_F(AppStateFile, ReadingRules) {
  qc::AppState width300;
  width300.sidebar_width = 300.0f;
  qc::AppState project_only;
  project_only.projects = {{"/p", "", 0}};
  qc::AppState positional;
  positional.projects = {{"/p", "n", 3}};
  positional.active = "x";

  struct Case {
    std::string text;
    qc::AppState state;
  } cases[] = {
      {"{}", {}},
      {"{\"active\": null}", {}},
      {"{\"sidebar_width\": 300}", width300},
      {"{\"future\": {\"a\": [1, 2]}, \"sidebar_width\": 300.0}", width300},
      // Only the record's own keys may not repeat; unknown members are skipped whatever they hold.
      {"{\"future\": 1, \"future\": 2, \"sidebar_width\": 300}", width300},
      {"{\"future\": {\"active\": 1, \"active\": 2}, \"sidebar_width\": 300}", width300},
      {"{\"projects\": [{\"path\": \"/p\", \"x\": {\"path\": 1, \"path\": 2}, \"x\": 0}]}", project_only},
      {"{\"projects\": [{\"path\": \"/p\", \"path\": \"/q\"}]}", {}},
      {"[[{\"path\": \"/p\", \"added\": 1, \"added\": 2}]]", {}},
      {"{\"projects\": [{\"path\": \"/p\"}]}", project_only},
      {"[[[\"/p\", \"n\", 3]], \"x\"]", positional},
      // Every broken rule gives the default record.
      {"{\"active\": \"a\", \"active\": \"b\"}", {}},
      {"{\"projects\": [{\"path\": \"/p\", \"added\": -1}]}", {}},
      {"{\"projects\": [{\"path\": \"/p\", \"added\": 1.5}]}", {}},
      {"{\"working_expanded\": \"true\"}", {}},
      {"{\"working_expanded\": null}", {}},
      {"{\"sidebar_width\": 300} x", {}},
      {"[[], null, null, false, false, false, [], null, null, 1]", {}},
      {"\xEF\xBB\xBF{}", {}},
      {"null", {}},
  };
  for (const auto& c : cases) {
    write_text(file, c.text);
    EXPECT_EQ(qc::load_app_state(), c.state) << c.text;
  }
  std::string error;
  EXPECT_FALSE(qc::parse_app_state("{\"projects\": [{\"added\": -1}]}", &error));
  EXPECT_EQ(error, "invalid value: integer `-1`, expected u64");
  EXPECT_FALSE(qc::parse_app_state("{\"active\": 1,\n\"active\": 2}", &error));
  EXPECT_EQ(error, "duplicate field `active` at line 2 column 8");
}

TEST_F(AppStateFile, RejectedFileIsKeptAndTheNextSaveReplacesIt) {
  write_text(file, "{\"projects\": 5}");
  EXPECT_EQ(qc::load_app_state(), qc::AppState{});
  EXPECT_EQ(read_text(file), "{\"projects\": 5}");  // loading changes nothing
  qc::save_app_state(sample());
  EXPECT_EQ(qc::load_app_state(), sample());
  auto kept = names_with_prefix(app_dir, "state.json.rejected-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_text(app_dir / kept[0]), "{\"projects\": 5}");
}

TEST_F(AppStateFile, AFileThatCannotBeReadIsNeverReplaced) {
  // Permission bits bind only others than root: the load and the save run as nobody, in a child.
  write_text(file, "{\"sidebar_width\": 300}");
  ::chmod(file.c_str(), 0200);
  for (const auto& dir : {root.path(), data, app_dir}) ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  ::chown(file.c_str(), 65534, 65534);
  int err_pipe[2];
  ASSERT_EQ(::pipe(err_pipe), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(err_pipe[1], 2);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const bool defaults = qc::load_app_state() == qc::AppState{};
    qc::save_app_state(sample());
    ::_exit(defaults ? 0 : 3);
  }
  ::close(err_pipe[1]);
  std::string err;
  char buffer[512];
  for (ssize_t n; (n = ::read(err_pipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(err, "quorline-code: couldn't read " + file.string() + ": Permission denied; it is not replaced\n" +
                     "quorline-code: couldn't save " + file.string() + ": Permission denied\n");
  EXPECT_EQ(read_text(file), "{\"sidebar_width\": 300}");
  EXPECT_TRUE(names_with_prefix(app_dir, "state.json.").empty());
}

TEST_F(AppStateFile, FailuresArePrintedAndKept) {
  // The data folder cannot be made: the message names state.json and no temporary file exists.
  write_text(data, "a file");
  testing::internal::CaptureStderr();
  qc::save_app_state(sample());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quorline-code: couldn't save " + file.string() + ": Not a directory\n");
  ASSERT_TRUE(qc::last_app_state_save_failure());
  std::filesystem::remove(data);

  // A path that is not UTF-8 cannot be written; the file on disk keeps its content.
  qc::save_app_state(sample());
  qc::AppState bad = sample();
  bad.projects[0].path = "/home/u/\xFF";
  testing::internal::CaptureStderr();
  qc::save_app_state(bad);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quorline-code: couldn't save " + file.string() + ": path contains invalid UTF-8 characters\n");
  EXPECT_EQ(qc::load_app_state(), sample());
  EXPECT_NE(bad.to_json(), sample().to_json());
  qc::save_app_state(sample());
  EXPECT_FALSE(qc::last_app_state_save_failure());
}

TEST_F(AppStateFile, NoDataFolder) {
  EnvVar xdg("XDG_DATA_HOME", "relative/path");
  EnvVar home("HOME", nullptr);
  qc::save_app_state(sample());
  EXPECT_EQ(qc::load_app_state(), qc::AppState{});
  EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
