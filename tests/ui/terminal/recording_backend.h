#pragma once
// A back end that keeps what the view sends it (input, sizes, hang-ups, the close) and lets the test
// play the program's output into the grid: for the bytes a view writes, exactly, without a shell.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "terminal/pty_backend.h"
#include "terminal/terminal_backend.h"

namespace qc::ui::testing {

struct Recorded {
  std::string input;
  std::vector<terminal::WindowSize> sizes;
  int hang_ups = 0;
  bool closed = false;
};

class RecordingBackend : public terminal::TerminalBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<Recorded> record, int columns = 80, int lines = 24)
      : record_(std::move(record)), terminal_(std::make_shared<terminal::SharedTerminal>(columns, lines)) {}
  ~RecordingBackend() override { record_->closed = true; }

  const std::shared_ptr<terminal::SharedTerminal>& terminal() const override { return terminal_; }
  void write(std::string bytes) override { record_->input += bytes; }
  void resize(terminal::WindowSize size) override {
    record_->sizes.push_back(size);
    std::lock_guard lock(terminal_->mu);
    terminal_->core.resize(size.columns, size.lines, size.cell_width, size.cell_height, size.text_width);
  }
  void hang_up() override { ++record_->hang_ups; }

 private:
  std::shared_ptr<Recorded> record_;
  std::shared_ptr<terminal::SharedTerminal> terminal_;
};

// The program's output, parsed into the view's grid as the reader thread would.
inline void play(const std::shared_ptr<terminal::SharedTerminal>& t, const std::string& bytes) {
  std::lock_guard lock(t->mu);
  t->core.feed(bytes);
}

}  // namespace qc::ui::testing
