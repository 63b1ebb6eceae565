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
#include "support/temp_dir.h"

namespace qc::test {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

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
