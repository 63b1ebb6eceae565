// The hub's replies as read, and the boot failure reasons.
#include <gtest/gtest.h>

#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/hub_client.h"

namespace qc::device {
namespace {

TEST(HubReplies, ActionResults) {
  struct Case {
    const char* text;
    std::optional<HubActionResult> read;
    const char* error;
  } cases[] = {
      {R"({"ok": true})", HubActionResult{true, {}, {}, {}}, ""},
      {R"({"ok": false, "error": null})", HubActionResult{false, {}, {}, {}}, ""},
      {R"({"ok": true, "serial": "emulator-5554", "id": "x", "extra": 1})", HubActionResult{true, {}, "emulator-5554", "x"}, ""},
      {R"({"error": "x"})", std::nullopt, "missing field `ok`"},
      {R"({"ok": true} x)", std::nullopt, "trailing characters"},
      {R"({"ok": true, "ok": false})", std::nullopt, "duplicate field `ok`"},
  };
  for (const auto& c : cases) {
    auto r = read_hub_action_result(c.text);
    ASSERT_EQ(r.has_value(), c.read.has_value()) << c.text;
    if (c.read)
      EXPECT_EQ(*r, *c.read) << c.text;
    else
      EXPECT_TRUE(r.error().text().starts_with(c.error)) << c.text << ": " << r.error().text();
  }
}

TEST(HubReplies, DeviceLists) {
  auto empty = read_hub_device_list("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, HubDeviceList{});
  auto list = read_hub_device_list(
      R"({"emulators":[{"id":"Pixel_8","name":"Pixel 8","version":"14","platform":"android","booted":false}],)"
      R"("errors":[{"message":"adb is slow"}]})");
  ASSERT_TRUE(list) << list.error().text();
  ASSERT_EQ(list->emulators.size(), 1u);
  EXPECT_EQ(list->emulators[0], (HubDevice{"Pixel_8", "Pixel 8", "14", Platform::Android, false, false}));
  EXPECT_EQ(list->errors, std::vector<HubError>{{"adb is slow"}});

  struct Refused {
    const char* text;
    const char* error;
  } refused[] = {
      {R"({"emulators":[{"id":"a","name":"a","platform":"android","booted":false}]})", "missing field `version`"},
      {R"({"errors":null})", "invalid type: unit value, expected a sequence"},
      {R"({"emulators":[{"id":"a","name":"a","version":"1","platform":"tv","booted":false}]})", "unknown variant"},
  };
  for (const auto& c : refused) {
    auto r = read_hub_device_list(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().text().find(c.error), std::string::npos) << c.text << ": " << r.error().text();
  }
}

TEST(HubReplies, BootFailureReasons) {
  const std::string disk = "There is not enough free disk space on this machine.";
  const std::string slow = "The device did not become ready in time.";
  const std::string other = "The simulator or emulator could not start. Check its configuration.";
  struct Case {
    const char* hub;
    const std::string& reason;
  } cases[] = {{"Insufficient disk space", disk}, {"No space left on device", disk}, {"Boot timed out", slow},
               {"TIMEOUT waiting", slow},         {"Insufficient memory", other},    {"", other}};
  for (const auto& c : cases) EXPECT_EQ(boot_failure_text(c.hub), c.reason) << c.hub;
}

}  // namespace
}  // namespace qc::device
