#pragma once
// The simulator helper's MJPEG reply cut into JPEG images: the response head (bounded), its
// status, then every image from a start marker FF D8 FF to the next end marker FF D9; boundaries
// and part headers between them are skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::device {

inline constexpr std::size_t kMaxStreamHeadBytes = 16 * 1024;
inline constexpr std::size_t kMaxMjpegBuffer = 32u << 20;

class MjpegCutter {
 public:
  MjpegCutter() { buffer_.reserve(512 * 1024); }

  // Appends bytes read and moves every complete image into `frames`, in order. A failure (the
  // head's status is not 200, or the head is too long) is its text; nothing is read after it.
  std::optional<std::string> feed(std::string_view bytes, std::vector<std::string>& frames);
  bool head_seen() const { return head_seen_; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  std::optional<std::string> read_head();
  void cut(std::vector<std::string>& frames);

  std::string buffer_;
  bool head_seen_ = false;
};

}  // namespace qc::device
