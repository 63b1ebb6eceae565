#pragma once
// Shared by the thread-record tests: the fixture corpus and a check by Python's json module.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/test_paths.h"

namespace qc::test {

inline std::filesystem::path thread_fixtures(const std::string& folder) {
  return source_dir() / "tests/records/fixtures/threads" / folder;
}

// The files of a fixture folder whose names end with `suffix`, sorted.
inline std::vector<std::filesystem::path> fixture_files(const std::string& folder,
                                                        const std::string& suffix = ".json") {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(thread_fixtures(folder))) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs python3 over every file of `folder`: each must load with the json module and dump
// (compact, non-ASCII as is) to exactly its own bytes. Returns Python's complaints, empty when
// every file matched.
inline std::string python_disagreements(const std::filesystem::path& folder) {
  const std::string script =
      "import json,os,sys\n"
      "d=sys.argv[1]\n"
      "for n in sorted(os.listdir(d)):\n"
      "    b=open(os.path.join(d,n),'rb').read()\n"
      "    try:\n"
      "        v=json.loads(b.decode('utf-8'))\n"
      "    except Exception as e:\n"
      "        print(n,'unreadable:',e); continue\n"
      "    if json.dumps(v,ensure_ascii=False,separators=(',',':')).encode('utf-8')!=b:\n"
      "        print(n,'differs')\n";
  const auto script_path = folder.string() + ".check.py";
  write_text(script_path, script);
  const std::string command = "python3 '" + script_path + "' '" + folder.string() + "' 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status != 0 && output.empty()) output = "python3 failed";
  } else {
    output = "python3 could not be started";
  }
  std::filesystem::remove(script_path);
  return output;
}

}  // namespace qc::test
