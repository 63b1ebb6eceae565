#include "workspace/turn_notices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "workspace/rules/items_fixture.h"

namespace qc {
namespace {

using namespace qc::test;
using namespace std::chrono_literals;

constexpr NoticeFlags kWorking{true, false};
constexpr NoticeFlags kIdle{false, false};
constexpr NoticeFlags kAsking{false, true};

struct Window {
  bool active;
  bool active_thread;
  bool settings_open;
};

TEST(TurnNotice, ByWindowActiveThreadAndSettings) {
  const Items finished = items({user(), assistant("ok"), turn_end()});
  const settings_store::NotificationSettings all{true, true, true};
  const settings_store::NotificationSettings desktop_only{true, false, false};
  struct Case {
    const char* what;
    std::optional<NoticeFlags> prev;
    NoticeFlags now;
    Window window;
    settings_store::NotificationSettings settings;
    NoticeDecision want;
  };
  const Case cases[] = {
      {"read in an active window: nothing", kWorking, kIdle, {true, true, false}, all, {false, "Finished"}},
      {"settings open over it: unread and a toast", kWorking, kIdle, {true, true, true}, all, {true, "Finished", true}},
      {"another thread in an active window: toast",
       kWorking,
       kIdle,
       {true, false, false},
       all,
       {true, "Finished", true}},
      {"toasts off", kWorking, kIdle, {true, false, false}, desktop_only, {true, "Finished"}},
      {"inactive window: desktop, no sound, no toast",
       kWorking,
       kIdle,
       {false, true, false},
       desktop_only,
       {true, "Finished", false, false, true, false}},
      {"inactive window, all on",
       kWorking,
       kIdle,
       {false, false, false},
       all,
       {true, "Finished", false, false, true, true}},
      {"a question: waiting for you",
       kWorking,
       NoticeFlags{true, true},
       {true, false, false},
       all,
       {false, "Waiting for you", true}},
      {"the question stays open: nothing more", kAsking, kAsking, {true, false, false}, all, {}},
      {"first event asking: waiting for you",
       std::nullopt,
       kAsking,
       {false, false, false},
       all,
       {false, "Waiting for you", false, false, true, true}},
      {"first event idle: never finished", std::nullopt, kIdle, {false, false, false}, all, {}},
      {"still working: nothing", kWorking, kWorking, {false, false, false}, all, {}},
  };
  for (const Case& c : cases) {
    NoticeInput in;
    in.previous = c.prev;
    in.now = c.now;
    in.items = &finished;
    in.window_active = c.window.active;
    in.active_thread = c.window.active_thread;
    in.settings_open = c.window.settings_open;
    in.settings = c.settings;
    EXPECT_EQ(decide_turn_notice(in), c.want) << c.what;
  }
}

TEST(TurnNotice, FailedAndSettled) {
  NoticeInput in;
  in.previous = kWorking;
  in.now = kIdle;
  in.settings = {true, true, true};
  in.window_active = true;
  const Items error_after = items({user(), notice(true), turn_end()});
  const Items error_before = items({user(), notice(true), turn_end(), user(), turn_end()});
  in.items = &error_after;
  EXPECT_EQ(decide_turn_notice(in), (NoticeDecision{true, "Failed", true, true}));
  in.items = &error_before;
  EXPECT_EQ(decide_turn_notice(in).word, "Finished");
  in.exited = true;
  EXPECT_EQ(decide_turn_notice(in).word, "Failed");
  in.settled = true;
  EXPECT_EQ(decide_turn_notice(in), NoticeDecision{});  // and it stays read
}

// Records the command lines it is given.
struct RecordingRunner : ProgramRunner {
  std::vector<std::vector<std::string>> runs;
  void run_detached(const std::filesystem::path& program, const std::vector<std::string>& args) override {
    std::vector<std::string> line = {program.filename().string()};
    line.insert(line.end(), args.begin(), args.end());
    runs.push_back(line);
  }
};

NoticeTools tools_with(RecordingRunner& runner, std::vector<std::string> programs, bool sound_file) {
  NoticeTools t;
  t.find_program = [programs](const std::vector<std::string>& names) -> std::optional<std::filesystem::path> {
    for (const auto& n : names) {
      if (std::find(programs.begin(), programs.end(), n) != programs.end()) return "/usr/bin/" + n;
    }
    return std::nullopt;
  };
  t.file_exists = [sound_file](const std::filesystem::path&) { return sound_file; };
  t.runner = &runner;
  return t;
}

using Lines = std::vector<std::vector<std::string>>;

TEST(CompletionSound, PlayerChoice) {
  struct Case {
    const char* what;
    std::vector<std::string> programs;
    bool sound_file;
    Lines want;
  };
  const std::string sound(kCompletionSound);
  const Case cases[] = {
      {"canberra first",
       {"canberra-gtk-play", "pw-play"},
       true,
       {{"canberra-gtk-play", "-i", "complete", "-d", "Quorline Rido"}}},
      {"pw-play with the sound file", {"pw-play", "paplay"}, true, {{"pw-play", sound}}},
      {"paplay when alone", {"paplay"}, true, {{"paplay", sound}}},
      {"pw-play without the sound file: silence", {"pw-play"}, false, {}},
      {"no player", {}, true, {}},
  };
  for (const Case& c : cases) {
    RecordingRunner runner;
    play_completion_sound(tools_with(runner, c.programs, c.sound_file));
    EXPECT_EQ(runner.runs, c.want) << c.what;
  }
}

TEST(DesktopNotice, WithoutNotifySendNothingRuns) {
  RecordingRunner runner;
  send_desktop_notice(tools_with(runner, {}, false), "T", "Finished");
  EXPECT_TRUE(runner.runs.empty());
}

// The real road: notify-send found on PATH and started through the process module. The stub
// writes each argument on a line of its own.
TEST(DesktopNotice, NotifySendGetsTheTitleAfterTheOptions) {
  TempDir dir;
  const auto out = dir / "args.txt";
  const auto stub = dir / "notify-send";
  {
    std::ofstream script(stub);
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << ".part'\nmv '"
           << out.string() << ".part' '" << out.string() << "'\n";
  }
  ::chmod(stub.c_str(), 0755);
  ScopedEnv path("PATH", (":relative:" + dir.path().string() + ":/usr/bin:/bin").c_str());
  send_desktop_notice(NoticeTools::system(), "--urgency=critical", "Finished");
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(10ms);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "--app-name=Quorline Rido\n--\n--urgency=critical\nFinished\n");
}

TEST(DelegatedResult, SummaryAndMessage) {
  EXPECT_EQ(delegation_summary_line(items({user(), assistant("  \n\n  First line  \nsecond"), assistant(" ")})),
            "First line");
  EXPECT_EQ(delegation_summary_line(items({user()})), std::nullopt);
  EXPECT_EQ(delegation_summary_line(items({assistant(std::string(300, 'x'))}))->size(), 200u);
  EXPECT_EQ(delegated_result_message("c-1", "Audit", 2, "All good."),
            "[Quorline Rido] Delegated task c-1 (\"Audit\") completed. Its final answer:\n\nAll good.");
  EXPECT_EQ(delegated_result_message("c-1", "Audit", 4, std::nullopt),
            "[Quorline Rido] Delegated task c-1 (\"Audit\") was stopped by the user. It gave no answer.");
  EXPECT_EQ(delegated_result_message("c", "A", 3, std::nullopt),
            "[Quorline Rido] Delegated task c (\"A\") failed. It gave no answer.");
  EXPECT_EQ(delegated_result_message("c", "A", 5, std::nullopt),
            "[Quorline Rido] Delegated task c (\"A\") stopped. It gave no answer.");
}

}  // namespace
}  // namespace qc
