// Background tasks from Claude Rido's event and from a linked host.

#include <gtest/gtest.h>

#include "json/json.h"
#include "timeline/background_tasks.h"

namespace qc {
namespace {

using Clock = std::chrono::steady_clock;

TEST(BackgroundTasks, FromEvent) {
  const Clock::time_point now = Clock::now();
  const Clock::time_point earlier = now - std::chrono::seconds(30);
  const TaskStarts known{{"t-known", earlier}};
  const auto tasks = background_tasks_from_event(json::Value::parse(R"({"tasks":[
      {"task_id":"t-known","description":"npm run dev"},
      {"description":"no id"},
      {"task_id":7},
      {"task_id":"t-new"},
      {"task_id":"t-empty","description":""},
      "junk"]})"),
                                                 known, now);
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].task_id, "t-known");
  EXPECT_EQ(tasks[0].started, earlier);
  EXPECT_EQ(tasks[0].description, "npm run dev");
  EXPECT_EQ(tasks[1].started, now);
  EXPECT_EQ(tasks[1].description, "Background task");
  EXPECT_EQ(tasks[2].description, "");
  EXPECT_TRUE(background_tasks_from_event(json::Value::parse(R"({"tasks":{}})"), known, now).empty());
  EXPECT_TRUE(background_tasks_from_event(json::Value::parse(R"({})"), known, now).empty());
}

TEST(BackgroundTasks, FromRemoteContinuesTheHostsRunningTime) {
  struct RemoteTask {
    std::string task_id;
    std::uint64_t elapsed_ms;
    std::string description;
  };
  const Clock::time_point now = Clock::now();
  BackgroundTask task = background_task_from_remote(RemoteTask{"r1", 90000, "tests"}, now);
  EXPECT_EQ(task.task_id, "r1");
  EXPECT_EQ(task.description, "tests");
  EXPECT_EQ(now - task.started, std::chrono::milliseconds(90000));
  // A figure the local clock can't go back to doesn't wrap around.
  BackgroundTask huge = background_task_from_remote("r2", UINT64_MAX, "x", now);
  EXPECT_LE(huge.started, now);
}

}  // namespace
}  // namespace qc
