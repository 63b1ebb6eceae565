// The real xdg-open (xdg-utils), pointed at a throwaway desktop entry that records what it is
// handed: the folders' file:// URLs and web addresses reach it; relative paths, options and
// other schemes never do.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "process/program_path.h"
#include "support/scoped_env.h"
#include "ui/settings/widgets/desktop_open.h"

namespace qc::ui {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(DesktopOpener, TheRealXdgOpenGetsFolderUrlsAndWebAddressesOnly) {
  if (!process::find_program("xdg-open")) GTEST_SKIP() << "xdg-open (xdg-utils) is not installed";
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const fs::path root = tmp.path().toStdString();
  const fs::path record = root / "record";
  const fs::path folder = root / "a folder";
  fs::create_directories(folder);
  fs::create_directories(root / "data/applications");
  fs::create_directories(root / "config");
  fs::create_directories(root / "home");
  const fs::path recorder = root / "recorder.sh";
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
  fs::permissions(recorder, fs::perms::owner_all);
  std::ofstream(root / "data/applications/qc-recorder.desktop")
      << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder.string()
      << " %u\nMimeType=inode/directory;x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/ftp;"
         "x-scheme-handler/javascript;\n";
  std::ofstream(root / "config/mimeapps.list") << "[Default Applications]\ninode/directory=qc-recorder.desktop\n"
                                                  "x-scheme-handler/http=qc-recorder.desktop\n"
                                                  "x-scheme-handler/https=qc-recorder.desktop\n"
                                                  "x-scheme-handler/ftp=qc-recorder.desktop\n"
                                                  "x-scheme-handler/javascript=qc-recorder.desktop\n";
  // xdg-open's generic path: a display named (never connected to), no desktop session, no bus.
  using test::ScopedEnv;
  const std::string home_dir = (root / "home").string(), data_dir = (root / "data").string(),
                    config_dir = (root / "config").string();
  const ScopedEnv home("HOME", home_dir.c_str());
  const ScopedEnv data("XDG_DATA_HOME", data_dir.c_str());
  const ScopedEnv data_dirs("XDG_DATA_DIRS", data_dir.c_str());
  const ScopedEnv config("XDG_CONFIG_HOME", config_dir.c_str());
  const ScopedEnv config_dirs("XDG_CONFIG_DIRS", config_dir.c_str());
  const ScopedEnv display("DISPLAY", ":987");
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv desktop("XDG_CURRENT_DESKTOP", nullptr);
  const ScopedEnv session("DESKTOP_SESSION", nullptr);
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  const ScopedEnv browser("BROWSER", nullptr);

  // Refused before the opener: each would have been a relative path (one that exists from the
  // working folder), an option or another scheme, all of which the entry would record.
  fs::create_directories(root / "relative/wt");
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(tmp.path()));
  for (const char* target : {"relative/wt", "-rf", "--help", "file:relative", "javascript:alert(1)", "ftp://host/x", ""})
    open_with_desktop_now(QString::fromLatin1(target));
  EXPECT_FALSE(folder_url("relative/wt")) << "a relative location has no URL";
  QDir::setCurrent(cwd);

  const auto url = folder_url(folder);
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->startsWith("file:///")) << url->toStdString();
  open_with_desktop_now(*url);
  open_with_desktop_now(QStringLiteral("https://example.invalid/owner/repo/pull/7"));

  // The opener is started detached: wait for both records.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (lines_of(record).size() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a late third would show here
  std::vector<std::string> got = lines_of(record);
  std::sort(got.begin(), got.end());
  std::vector<std::string> want = {folder.string(), "https://example.invalid/owner/repo/pull/7"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want) << "xdg-open hands the entry the folder's path and the address as they are";
}

}  // namespace
}  // namespace qc::ui
