#include "core/result.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

TEST(Result, CarriesAValueOrTheFailureText) {
  Result<int> value = 7;
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 7);
  Result<int> failed = Failure("failed to start /bin/x", "No such file or directory");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "failed to start /bin/x: No such file or directory");

  Result<void> done;
  EXPECT_TRUE(done);
  Result<void> refused = Failure("missing stdin pipe");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "missing stdin pipe");
}

}  // namespace
}  // namespace qc
