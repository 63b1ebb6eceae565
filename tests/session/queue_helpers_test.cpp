// Sending the first queued message, attachment names and the device-tool offer.

#include <gtest/gtest.h>

#include "session/queue_helpers.h"

namespace qc {
namespace {

TEST(QueueHelpers, TakeFirstQueued) {
  std::vector<QueuedMessage> queue{{"one", {"/tmp/a.png"}}, {"two", {}}, {"three", {}}};
  FirstQueued first = take_first_queued(false, queue);
  EXPECT_EQ(first.kind, FirstQueued::Kind::Send);
  ASSERT_TRUE(first.message);
  EXPECT_EQ(first.message->text, "one");
  EXPECT_EQ(first.message->attachments, std::vector<std::filesystem::path>{"/tmp/a.png"});
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].text, "two");
  EXPECT_EQ(queue[1].text, "three");

  FirstQueued mirrored = take_first_queued(true, queue);
  EXPECT_EQ(mirrored.kind, FirstQueued::Kind::ForwardToHost);
  EXPECT_EQ(queue.size(), 2u) << "a mirror leaves its local queue alone";

  std::vector<QueuedMessage> empty;
  EXPECT_EQ(take_first_queued(false, empty).kind, FirstQueued::Kind::Nothing);
}

TEST(QueueHelpers, AttachmentDisplayNames) {
  const std::pair<const char*, const char*> rows[] = {
      {"/home/ana/Documents/Report 2024.pdf", "Report 2024.pdf"},
      {"/", "/"},
      {"/home/ana/..", "/home/ana/.."},
      {"relative/shot.png", "shot.png"},
      {"/home/ana/folder/", "folder"},
      {"/home/ana/folder/.", "folder"},
      {"name", "name"},
  };
  for (auto [path, name] : rows) EXPECT_EQ(attachment_display_name(path), name) << path;
  EXPECT_EQ(attachment_display_name(std::string("/tmp/bad\xFF.txt")), "bad\xEF\xBF\xBD.txt");
  EXPECT_EQ(attachment_names({"/a/x.png", "/b/y.txt"}), "x.png, y.txt");
  EXPECT_EQ(attach_failure_notice("big.mov", kOverLinkLimitReason),
            "Couldn't attach big.mov: it is over the 20 MB limit for sending to another device");
  EXPECT_FALSE(over_link_attachment_limit(20971520u)) << "a file of exactly 20 MiB is still sent";
  EXPECT_TRUE(over_link_attachment_limit(20971521u));
}

TEST(QueueHelpers, DeviceToolsNeedAccessAndAPlatform) {
  int platform_checks = 0;
  auto checks = [&](bool access, bool platform) {
    return DeviceToolChecks{[access](const std::filesystem::path&) { return access; },
                            [platform, &platform_checks] {
                              ++platform_checks;
                              return platform;
                            }};
  };
  EXPECT_FALSE(device_tools_offered("/p", checks(false, true)));
  EXPECT_EQ(platform_checks, 0) << "the SDK is not searched while access is off";
  EXPECT_FALSE(device_tools_offered("/p", checks(true, false)));
  EXPECT_TRUE(device_tools_offered("/p", checks(true, true)));
  EXPECT_FALSE(device_tools_offered("/p", DeviceToolChecks{}));
}

}  // namespace
}  // namespace qc
