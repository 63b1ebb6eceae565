#pragma once
// A throwaway folder tree of fake programs for discovery tests.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qc::agents::test {

class TempTree {
 public:
  TempTree() {
    std::string templ = (std::filesystem::temp_directory_path() / "qc-orch-XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
  }
  ~TempTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::string path(const std::string& rel) const { return (root_ / rel).string(); }

  // A file with the given mode; its parents are created.
  std::string file(const std::string& rel, int mode = 0755, const std::string& content = "#!/bin/sh\n") const {
    auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << content;
    ::chmod(p.c_str(), static_cast<mode_t>(mode));
    return p.string();
  }
  std::string dir(const std::string& rel) const {
    auto p = root_ / rel;
    std::filesystem::create_directories(p);
    return p.string();
  }
  std::string link(const std::string& rel, const std::string& target) const {
    auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::create_symlink(target, p);
    return p.string();
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qc::agents::test
