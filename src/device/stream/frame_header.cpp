#include "device/stream/frame_header.h"

namespace qc::device {

VideoChunk split_frame_header(std::string_view m) {
  if (m.size() > kFrameHeaderBytes && m.substr(0, 4) == "SEMU" && m[4] == 1)
    return {m.substr(kFrameHeaderBytes), (static_cast<unsigned char>(m[5]) & 1) != 0, true};
  return {m, contains_idr(m), false};
}

bool contains_idr(std::string_view data) {
  const auto* b = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  std::size_t i = 0;
  while (i + 3 < n) {
    std::size_t nal;
    if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1)
      nal = i + 3;
    else if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 0 && b[i + 3] == 1)
      nal = i + 4;
    else {
      ++i;
      continue;
    }
    if (nal < n && (b[nal] & 0x1f) == 5) return true;
    i = nal + 1;
  }
  return false;
}

}  // namespace qc::device
