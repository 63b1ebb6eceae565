#include "remote/remote_terminal_backend.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <mutex>
#include <utility>

namespace qc::remote {

RemoteTerminalBackend::RemoteTerminalBackend(TerminalLink link, std::uint64_t terminal,
                                             terminal::WindowSize size)
    : link_(std::move(link)), number_(terminal),
      terminal_(std::make_shared<terminal::SharedTerminal>(std::max<int>(size.columns, 1), std::max<int>(size.lines, 1))),
      columns_(size.columns), lines_(size.lines) {
  terminal_->core.resize(terminal_->core.columns(), terminal_->core.lines(), size.cell_width, size.cell_height,
                         size.text_width);
}

RemoteTerminalBackend::~RemoteTerminalBackend() { link_(ClientMessage{ClientMessage::TerminalClose{number_}}); }

void RemoteTerminalBackend::write(std::string bytes) {
  if (bytes.empty()) return;
  const QByteArray encoded =
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
  link_(ClientMessage{ClientMessage::TerminalInput{
      number_, std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()))}});
}

void RemoteTerminalBackend::resize(terminal::WindowSize size) {
  {
    std::lock_guard lock(terminal_->mu);
    terminal_->core.resize(std::max<int>(size.columns, 1), std::max<int>(size.lines, 1), size.cell_width,
                           size.cell_height, size.text_width);
  }
  if (size.columns == columns_ && size.lines == lines_) return;
  columns_ = size.columns;
  lines_ = size.lines;
  link_(ClientMessage{ClientMessage::TerminalResize{number_, size.columns, size.lines}});
}

}  // namespace qc::remote
