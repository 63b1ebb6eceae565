#include "agents/core/agent_program.h"

#include <gtest/gtest.h>

namespace qc::agents {
namespace {

TEST(PrependDeviceBin, PutsTheFolderFirst) {
  process::Command c;
  c.env.set("PATH", "/a:/b");
  prepend_device_bin_to_path(c.env, "/data/device/bin");
  EXPECT_EQ(c.env.get("PATH"), "/data/device/bin:/a:/b");
  prepend_device_bin_to_path(c.env, "/bad:folder");
  EXPECT_EQ(c.env.get("PATH"), "/data/device/bin:/a:/b");
  // The search path's own entries are kept as they are, an empty one included.
  c.env.set("PATH", "/a::/b");
  prepend_device_bin_to_path(c.env, "/dev/bin");
  EXPECT_EQ(c.env.get("PATH"), "/dev/bin:/a::/b");
  c.env.unset("PATH");
  prepend_device_bin_to_path(c.env, "/dev/bin");
  EXPECT_EQ(c.env.get("PATH"), "/dev/bin");
}

}  // namespace
}  // namespace qc::agents
