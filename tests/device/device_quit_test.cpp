#include <gtest/gtest.h>

#include <fstream>

#include "device/device_quit.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

// The quit stops device support only when a host ran or an earlier run left its hub.json.
TEST(DeviceQuit, StopsOnlyWhatWasUsed) {
  test::TempDir root;
  const auto state = device_state_dir(root.path());
  ASSERT_TRUE(state);
  EXPECT_EQ(*state, root.path() / "device" / "agent-device");
  EXPECT_FALSE(device_state_dir(std::nullopt));

  EXPECT_FALSE(device_support_needs_stop(false, state)) << "nothing used: nothing runs";
  EXPECT_FALSE(stop_device_support_at_quit(false, state));
  EXPECT_FALSE(device_support_needs_stop(false, std::nullopt));
  EXPECT_TRUE(device_support_needs_stop(true, std::nullopt)) << "a host of this session";

  std::filesystem::create_directories(*state);
  std::ofstream(*state / "hub.json") << R"({"pid":1,"port":1,"entryPath":"/x"})";
  EXPECT_TRUE(device_support_needs_stop(false, state)) << "an earlier run's hub";
  EXPECT_TRUE(stop_device_support_at_quit(false, state));
  EXPECT_FALSE(std::filesystem::exists(*state / "hub.json"));
  EXPECT_FALSE(device_support_needs_stop(false, state));
}

}  // namespace
}  // namespace qc
