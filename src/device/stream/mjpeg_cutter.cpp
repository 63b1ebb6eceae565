#include "device/stream/mjpeg_cutter.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

namespace qc::device {
namespace {

constexpr std::string_view kStart("\xff\xd8\xff", 3);
constexpr std::string_view kEnd("\xff\xd9", 2);

// The second whitespace-separated piece of the head (the status of "HTTP/1.1 200 OK").
std::string status_piece(std::string_view head) {
  const QString text = QString::fromUtf8(head.data(), qsizetype(head.size()));
  const auto pieces = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  return pieces.size() > 1 ? pieces[1].toStdString() : std::string();
}

}  // namespace

std::optional<std::string> MjpegCutter::read_head() {
  const auto end = buffer_.find("\r\n\r\n");
  if (end == std::string::npos) {
    // Unbounded, a peer that never ends its head would grow the buffer to the frame cap.
    if (buffer_.size() > kMaxStreamHeadBytes) return std::string("stream response head too large");
    return std::nullopt;
  }
  if (end > kMaxStreamHeadBytes) return std::string("stream response head too large");
  const std::string status = status_piece(std::string_view(buffer_).substr(0, end));
  if (status != "200") return "stream " + status;
  buffer_.erase(0, end + 4);
  head_seen_ = true;
  return std::nullopt;
}

void MjpegCutter::cut(std::vector<std::string>& frames) {
  std::size_t consumed = 0;
  std::size_t start = std::string::npos;
  const std::string_view b(buffer_);
  while (b.size() - consumed >= 3) {
    start = b.find(kStart, consumed);
    if (start == std::string::npos) break;
    const auto end = b.find(kEnd, start + 2);
    if (end == std::string::npos) break;
    frames.emplace_back(b.substr(start, end + 2 - start));
    consumed = end + 2;
    start = std::string::npos;
  }
  // Keep from an unfinished image's start; before it lies nothing but boundaries.
  buffer_.erase(0, start != std::string::npos ? start : consumed);
  if (buffer_.size() > kMaxMjpegBuffer) buffer_.clear();
}

std::optional<std::string> MjpegCutter::feed(std::string_view bytes, std::vector<std::string>& frames) {
  buffer_.append(bytes);
  if (!head_seen_) {
    if (auto failure = read_head()) return failure;
    if (!head_seen_) return std::nullopt;
  }
  cut(frames);
  return std::nullopt;
}

}  // namespace qc::device
