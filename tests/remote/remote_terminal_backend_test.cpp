// The client's side of a terminal on a linked host, against a link that records what it was given.
#include "remote/remote_terminal_backend.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <mutex>
#include <vector>

namespace qc::remote {
namespace {

struct RecordingLink final : TerminalLink {
  std::vector<std::string> sent;  // each message as "kind terminal payload"
  void send_terminal_input(std::uint64_t terminal, std::string data) override {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(data), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_EQ(bytes.toBase64().toStdString(), data) << "not standard padded base64";
    sent.push_back("input " + std::to_string(terminal) + " " + bytes.toStdString());
  }
  void send_terminal_resize(std::uint64_t terminal, std::uint16_t columns, std::uint16_t lines) override {
    sent.push_back("resize " + std::to_string(terminal) + " " + std::to_string(columns) + "x" + std::to_string(lines));
  }
  void send_terminal_close(std::uint64_t terminal) override { sent.push_back("close " + std::to_string(terminal)); }
};

std::string line(const RemoteTerminalBackend& b, int n) {
  std::lock_guard lock(b.terminal()->mu);
  return b.terminal()->core.line_text(n);
}

TEST(RemoteTerminalBackend, HostOutputReachesTheGridAndInputAndSizeReachTheLink) {
  auto link = std::make_shared<RecordingLink>();
  auto backend = std::make_unique<RemoteTerminalBackend>(link, 9, terminal::WindowSize{24, 80, 7, 17});
  // Split inside a sequence, as messages may cut it.
  backend->feed("$ ls\r\n\x1b[3");
  backend->feed("1mred\x1b[0m caf\xc3\xa9");
  backend->feed("\r\n");
  EXPECT_EQ(line(*backend, 0), "$ ls");
  EXPECT_EQ(line(*backend, 1), "red café");
  EXPECT_TRUE(link->sent.empty()) << "output is never answered but by the program's own queries";

  // A program's query of the terminal is answered through the link, as typed input is.
  backend->feed("\x1b[6n");
  backend->write("ls -l\r");
  backend->write("");
  backend->write(std::string("\x00\xff\x1b", 3));
  // The host hears of lines and columns only.
  backend->resize({50, 200, 7, 17});
  backend->resize({50, 200, 8, 18});
  backend->resize({1, 2, 7, 17});
  {
    std::lock_guard lock(backend->terminal()->mu);
    EXPECT_EQ(backend->terminal()->core.columns(), 2);
    EXPECT_EQ(backend->terminal()->core.lines(), 1);
  }
  backend.reset();
  const std::vector<std::string> expected = {
      "input 9 \x1b[3;1R", "input 9 ls -l\r", std::string("input 9 \x00\xff\x1b", 11),
      "resize 9 200x50",   "resize 9 2x1",    "close 9",
  };
  EXPECT_EQ(link->sent, expected);
}

}  // namespace
}  // namespace qc::remote
