#pragma once

// A settings store pointed at a fresh configuration folder per test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "json/json.h"
#include "store/settings_store.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc::test {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { settings_store::reset_for_tests(); }
  void TearDown() override { settings_store::reset_for_tests(); }

  std::filesystem::path folder() const { return dir_.path() / "quorline-code"; }
  std::filesystem::path file() const { return folder() / "settings.json"; }
  std::string file_text() const { return read_text(file()); }
  json::Value file_json() const {
    auto read = json::read(file_text());
    return read ? *read.value : json::Value();
  }
  void write_file(const std::string& text) const { write_text(file(), text); }

  TempDir dir_;
  ScopedEnv config_{"XDG_CONFIG_HOME", dir_.path().c_str()};
};

}  // namespace qc::test
