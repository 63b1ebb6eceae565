#pragma once
// `cat` of 100 MB through bash at 200x50, shared by the terminal benchmarks: the input (plain text,
// SGR colours, wide characters, long wrapping lines), a scratch home for bash, and the same `cat`
// in tmux 3.3a at the same size with `history-limit 10000`, timed from the keys to its marker.
#include <unistd.h>

#include <QtCore/QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "support/command_output.h"

namespace qc::test::cat_bench {

namespace fs = std::filesystem;

inline constexpr int kColumns = 200, kLines = 50;
inline constexpr std::size_t kSegment = 25u << 20;
inline constexpr double kGoal = 0.8;

struct Workdir {
  fs::path dir = fs::temp_directory_path() / ("qc-bench-terminal-" + std::to_string(::getpid()));
  Workdir() {
    fs::create_directories(dir);
    std::ofstream(dir / ".bashrc") << "PS1='$ '\n";
  }
  ~Workdir() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

// The four kinds of output, 25 MB each, the long wrapping lines last so the scrollback ends full
// of 200-column rows.
inline void write_input(const fs::path& file) {
  std::mt19937 random(11);
  std::ofstream out(file, std::ios::binary);
  auto word = [&](std::string& line) {
    const int n = 2 + static_cast<int>(random() % 8);
    for (int i = 0; i < n; ++i) line.push_back(static_cast<char>('a' + random() % 26));
    line.push_back(' ');
  };
  std::size_t written = 0;
  std::string line;
  auto finish_line = [&] {
    line += "\n";
    out << line;
    written += line.size();
    line.clear();
  };
  for (std::size_t goal = kSegment; written < goal;) {  // plain
    while (line.size() < 80) word(line);
    finish_line();
  }
  for (std::size_t goal = 2 * kSegment; written < goal;) {  // SGR colours
    for (int i = 0; i < 8; ++i) {
      line += (i % 2 ? "\x1b[38;5;" + std::to_string(random() % 256) + "m"
                     : "\x1b[1;38;2;" + std::to_string(random() % 256) + ";40;90m");
      word(line);
      line += "\x1b[0m";
    }
    finish_line();
  }
  for (std::size_t goal = 3 * kSegment; written < goal;) {  // wide characters
    for (int i = 0; i < 40; ++i) {
      const char32_t c = 0x4e00 + random() % 2000;
      line.push_back(static_cast<char>(0xE0 | (c >> 12)));
      line.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      line.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    finish_line();
  }
  for (std::size_t goal = 4 * kSegment; written < goal;) {  // long lines wrapping over 5 rows
    while (line.size() < 1000) word(line);
    line.resize(1000);
    finish_line();
  }
}

inline long rss_kib(long pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

struct TmuxRun {
  double seconds = 0;
  double memory_mb = 0;
};

// `command` typed into bash in tmux, timed from the keys to the marker echoed after it.
inline TmuxRun run_tmux_command(const Workdir& w, const std::string& command) {
  const std::string sock = "qc-bench-" + std::to_string(::getpid());
  const std::string tmux = "HOME=" + w.dir.string() + " tmux -L " + sock + " -f " + (w.dir / "tmux.conf").string();
  std::ofstream(w.dir / "tmux.conf") << "set -g history-limit 10000\n";
  qc::test::command_output(tmux + " new-session -d -x " + std::to_string(kColumns) + " -y " + std::to_string(kLines) +
              " 'cd " + w.dir.string() + " && exec bash'");
  auto pane = [&] { return qc::test::command_output(tmux + " capture-pane -p"); };
  for (int i = 0; i < 200 && pane().find('$') == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const long server = std::stol("0" + qc::test::command_output(tmux + " display -p '#{pid}'"));
  const long before = rss_kib(server);
  QElapsedTimer timer;
  qc::test::command_output(tmux + " send-keys '" + command + "; echo TMUX-$((40+2))-DONE' Enter");
  timer.start();
  while (pane().find("TMUX-42-DONE") == std::string::npos && timer.elapsed() < 600000)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  TmuxRun r;
  r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  r.memory_mb = static_cast<double>(rss_kib(server) - before) / 1024.0;
  qc::test::command_output(tmux + " kill-server");
  return r;
}

inline TmuxRun run_tmux(const Workdir& w, const fs::path& input) { return run_tmux_command(w, "cat " + input.string()); }


// The same `cat` in xterm on a virtual X server at 200x50 (its default font, or `face` through
// Xft), timed inside the shell from before `cat` to after it: the drawn reference. Seconds, or a
// negative number when xterm or xvfb-run is missing.
inline double run_xterm(const Workdir& w, const fs::path& input, const std::string& face = {}) {
  if (qc::test::command_output("command -v xterm >/dev/null && command -v xvfb-run >/dev/null && echo yes").find("yes") ==
      std::string::npos)
    return -1;
  const fs::path out = w.dir / "xterm-seconds";
  fs::remove(out);
  const std::string font = face.empty() ? std::string() : " -fa '" + face + "' -fs 9";
  qc::test::command_output("cd " + w.dir.string() + " && HOME=" + w.dir.string() +
                           " xvfb-run -a -s '-screen 0 2560x1440x24' xterm -geometry " + std::to_string(kColumns) +
                           "x" + std::to_string(kLines) + font + " -e bash -c 'a=$(date +%s.%N); cat " +
                           input.string() + "; b=$(date +%s.%N); echo $b-$a | bc > " + out.string() +
                           "' 2>/dev/null");
  std::ifstream in(out);
  double seconds = -1;
  in >> seconds;
  return seconds;
}

}  // namespace qc::test::cat_bench
