// vttest's screens drawn by our core and by tmux at 80x24 with the same keys, compared as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#include "support/command_output.h"
#include "support/event_pump.h"
#include "terminal/pty_backend.h"

namespace qc::terminal {
namespace {

// 24 lines, trailing blanks dropped, as tmux's capture-pane prints them.
std::string normalise(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  int n = 0;
  while (n < 24 && std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    ++n;
  }
  for (; n < 24; ++n) out += "\n";
  return out;
}

// tmux prints the DEC line-drawing characters as the ASCII that chose them; libvterm stores the
// characters they stand for. Both draw the same, so the text is compared in tmux's form.
std::string as_dec_ascii(std::string text) {
  static const std::pair<const char*, char> kGraphics[] = {
      {"\u25c6", '`'}, {"\u2592", 'a'}, {"\u2409", 'b'}, {"\u240c", 'c'}, {"\u240d", 'd'}, {"\u240a", 'e'},
      {"\u00b0", 'f'}, {"\u00b1", 'g'}, {"\u2424", 'h'}, {"\u240b", 'i'}, {"\u2518", 'j'}, {"\u2510", 'k'},
      {"\u250c", 'l'}, {"\u2514", 'm'}, {"\u253c", 'n'}, {"\u23ba", 'o'}, {"\u23bb", 'p'}, {"\u2500", 'q'},
      {"\u23bc", 'r'}, {"\u23bd", 's'}, {"\u251c", 't'}, {"\u2524", 'u'}, {"\u2534", 'v'}, {"\u252c", 'w'},
      {"\u2502", 'x'}, {"\u2264", 'y'}, {"\u2265", 'z'}, {"\u03c0", '{'}, {"\u2260", '|'}, {"\u00a3", '}'},
      {"\u00b7", '~'}};
  for (const auto& [glyph, ascii] : kGraphics) {
    const std::string g = glyph;
    for (auto at = text.find(g); at != std::string::npos; at = text.find(g, at + 1)) text.replace(at, g.size(), 1, ascii);
  }
  return text;
}

class Tmux {
 public:
  explicit Tmux(const std::string& program)
      : base_("tmux -L qc-vttest-" + std::to_string(::getpid()) + " -f /dev/null") {
    qc::test::command_output(base_ + " new-session -d -x 80 -y 24 " + program);
  }
  ~Tmux() { qc::test::command_output(base_ + " kill-server 2>/dev/null"); }
  void keys(const std::string& text) {
    if (!text.empty()) qc::test::command_output(base_ + " send-keys -l '" + text + "'");
    qc::test::command_output(base_ + " send-keys Enter");
  }
  std::string screen() { return normalise(qc::test::command_output(base_ + " capture-pane -p")); }
  // The screen once it has not changed for a while.
  std::string settled() {
    std::string last = screen();
    for (int quiet = 0, i = 0; quiet < 4 && i < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string now = screen();
      quiet = now == last ? quiet + 1 : 0;
      last = now;
    }
    return last;
  }

 private:
  std::string base_;
};

class Ours {
 public:
  explicit Ours(const std::string& program) {
    PtyOptions options = pty_options(QDir::tempPath().toStdString());
    options.shell = program;
    auto spawned = PtyBackend::spawn(options, WindowSize{24, 80, 7, 17}, {});
    if (spawned) backend_ = std::move(*spawned);
  }
  bool ok() const { return backend_ != nullptr; }
  void keys(const std::string& text) { backend_->write(text + "\r"); }
  std::string screen() {
    std::lock_guard lock(backend_->terminal()->mu);
    std::string out;
    for (int r = 0; r < 24; ++r) out += backend_->terminal()->core.line_text(r) + "\n";
    return as_dec_ascii(out);
  }
  std::string settled() {
    std::string last = screen();
    for (int quiet = 0, i = 0; quiet < 4 && i < 200; ++i) {
      test::pump_until([] { return false; }, 50);
      const std::string now = screen();
      quiet = now == last ? quiet + 1 : 0;
      last = now;
    }
    return last;
  }

 private:
  std::unique_ptr<PtyBackend> backend_;
};

TEST(Vttest, ScreensMatchTmuxAsText) {
  test::ensure_app();
  if (::access("/usr/bin/vttest", X_OK) != 0 || qc::test::command_output("tmux -V").find("tmux") == std::string::npos)
    GTEST_SKIP() << "vttest or tmux is not installed";
  struct Journey {
    const char* name;
    std::vector<std::string> menu_keys;  // from the main menu into the test
    std::vector<std::string> back;       // from the test's menu back to the main menu
  };
  const Journey journeys[] = {
      {"cursor movements", {"1"}, {}},
      {"screen features", {"2"}, {}},
      {"insert and delete", {"8"}, {}},
      {"colours", {"11", "6", "2"}, {"0", "0"}},
  };
  // Screens where the two differ. Both stay 80 columns wide when vttest asks for 132 (DECCOLM) and
  // place what it draws past column 80 differently; the origin-mode screen follows such a switch.
  const std::set<std::pair<std::string, int>> known_different = {
      {"cursor movements", 1}, {"cursor movements", 2}, {"cursor movements", 3},
      {"screen features", 10}, {"insert and delete", 12}};
  Ours ours("/usr/bin/vttest");
  ASSERT_TRUE(ours.ok());
  Tmux tmux("/usr/bin/vttest");
  ASSERT_EQ(ours.settled(), tmux.settled());
  int compared = 0;
  std::set<std::pair<std::string, int>> different;
  for (const auto& j : journeys) {
    for (const auto& k : j.menu_keys) {
      ours.keys(k);
      tmux.keys(k);
    }
    for (int step = 0; step < 40; ++step) {
      std::string mine = ours.settled(), theirs = tmux.settled();
      // A slow screen (vttest or a reader starved on a loaded machine): look again, a few times
      // unless the screen is one known to differ.
      const int looks = known_different.count({j.name, step}) ? 1 : 8;
      for (int look = 0; mine != theirs && look < looks; ++look) {
        mine = ours.settled();
        theirs = tmux.settled();
      }
      ++compared;
      if (mine != theirs) {
        different.insert({j.name, step});
        if (!known_different.count({j.name, step})) ADD_FAILURE() << j.name << ", screen " << step << "\nours:\n"
                                                                   << mine << "tmux:\n" << theirs;
      }
      if (theirs.find("Enter choice number") != std::string::npos) break;
      ours.keys("");
      tmux.keys("");
    }
    for (const auto& k : j.back) {
      ours.keys(k);
      tmux.keys(k);
    }
  }
  for (const auto& k : known_different)
    EXPECT_TRUE(different.count(k)) << k.first << ", screen " << k.second << " matches now: take it off the list";
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace qc::terminal
