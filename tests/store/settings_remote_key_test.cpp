#include "store/remote_key.h"

#include <gtest/gtest.h>

#include <regex>

#include "store/remote_key_source.h"

namespace qc {
namespace {

TEST(RemoteKey, FortyEightLowercaseHexDigitsFromTheRandomSource) {
  const auto a = new_remote_key();
  const auto b = new_remote_key();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(std::regex_match(*a, std::regex("[0-9a-f]{48}"))) << *a;
  EXPECT_NE(*a, *b);
}

TEST(RemoteKey, FailsClosedWithoutARandomSource) {
  std::string error;
  EXPECT_FALSE(new_remote_key_from("/nonexistent/urandom", &error));
  EXPECT_NE(error.find("/nonexistent/urandom"), std::string::npos);
  // A source that runs dry before 24 bytes gives no key either.
  EXPECT_FALSE(new_remote_key_from("/dev/null", &error));
}

}  // namespace
}  // namespace qc
