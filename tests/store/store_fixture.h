#pragma once

// The stores pointed at fresh configuration and data folders for each test.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc::store_test {

using EnvVar = test::ScopedEnv;
using test::read_text;
using test::write_text;

inline unsigned mode_of(const std::filesystem::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// Files of a folder whose names start with `prefix`.
inline std::vector<std::string> names_with_prefix(const std::filesystem::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StoreTest : public ::testing::Test {
 protected:
  qc::test::TempDir root;
  std::filesystem::path config = root.path() / "config";
  std::filesystem::path data = root.path() / "data";
  EnvVar xdg_config{"XDG_CONFIG_HOME", config.c_str()};
  EnvVar xdg_data{"XDG_DATA_HOME", data.c_str()};
  std::filesystem::path app_dir = data / "quorline-code";
  std::filesystem::path config_dir = config / "quorline-code";
};

}  // namespace qc::store_test
