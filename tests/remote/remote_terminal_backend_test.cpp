// The client's side of a terminal on a linked host, against a link that records what it was given.
#include "remote/remote_terminal_backend.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <mutex>
#include <vector>

namespace qc::remote {
namespace {

// The link's queue: each message as "kind terminal payload", input decoded.
struct RecordingLink {
  std::vector<std::string> sent;
  TerminalLink sender() {
    return [this](ClientMessage m) {
      if (auto* in = std::get_if<ClientMessage::TerminalInput>(&m.kind)) {
        const QByteArray bytes =
            QByteArray::fromBase64(QByteArray::fromStdString(in->data), QByteArray::AbortOnBase64DecodingErrors);
        EXPECT_EQ(bytes.toBase64().toStdString(), in->data) << "not standard padded base64";
        sent.push_back("input " + std::to_string(in->terminal) + " " + bytes.toStdString());
      } else if (auto* size = std::get_if<ClientMessage::TerminalResize>(&m.kind)) {
        sent.push_back("resize " + std::to_string(size->terminal) + " " + std::to_string(size->columns) + "x" +
                       std::to_string(size->lines));
      } else if (auto* close = std::get_if<ClientMessage::TerminalClose>(&m.kind)) {
        sent.push_back("close " + std::to_string(close->terminal));
      } else {
        ADD_FAILURE() << "a terminal sends only its input, its size and its close";
      }
    };
  }
};

std::string line(const RemoteTerminalBackend& b, int n) {
  std::lock_guard lock(b.terminal()->mu);
  return b.terminal()->core.line_text(n);
}

TEST(RemoteTerminalBackend, HostOutputReachesTheGridAndInputAndSizeReachTheLink) {
  auto link = std::make_shared<RecordingLink>();
  auto backend = std::make_unique<RemoteTerminalBackend>(link->sender(), 9, terminal::WindowSize{24, 80, 7, 17});
  // Split inside a sequence and inside a character, as the host's reads may cut them.
  backend->feed("$ ls\r\n\x1b[3");
  backend->feed("1mred\x1b[0m caf\xc3");
  backend->feed("\xa9\r\n");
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
