#pragma once
// A throwaway folder for SDK layouts and scripted programs, removed with the sandbox.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "process/environment.h"

namespace qc::device::testing {

class SdkSandbox {
 public:
  SdkSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qc-sdk-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~SdkSandbox() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  SdkSandbox(const SdkSandbox&) = delete;
  SdkSandbox& operator=(const SdkSandbox&) = delete;

  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

  // A file, executable when it is a script (starts with "#!").
  std::string file(const std::string& relative, const std::string& content = "") const {
    const auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << content;
    if (content.starts_with("#!")) chmod(p.c_str(), 0755);
    return p.string();
  }
  void link(const std::string& relative, const std::string& target) const {
    const auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::create_symlink(target, p);
  }
  // HOME inside the sandbox, PATH the usual system folders.
  process::Environment env() const {
    process::Environment e;
    e.set("HOME", path("home"));
    e.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    return e;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qc::device::testing
