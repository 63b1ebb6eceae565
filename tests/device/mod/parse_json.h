#pragma once
// Parses a test's JSON text, failing the test when it does not parse.

#include <gtest/gtest.h>

#include <string_view>

#include "json/json.h"

namespace qc::device::testing {

inline json::Value parse(std::string_view text) {
  auto read = json::read(text);
  EXPECT_TRUE(read) << read.error.text() << " in " << text;
  return read ? std::move(*read.value) : json::Value();
}

}  // namespace qc::device::testing
