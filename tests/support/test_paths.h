#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qc::test {

// The build folder, for binaries under test and for files a reviewer should look at.
inline std::filesystem::path build_dir() {
  const char* dir = std::getenv("QC_BUILD_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::filesystem::path source_dir() {
  const char* dir = std::getenv("QC_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// Where GUI tests save PNGs of what they show.
inline std::filesystem::path screenshot_dir() {
  auto dir = build_dir() / "screenshots";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace qc::test
