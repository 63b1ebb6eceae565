#pragma once
// Clips made by ffmpeg (libx264) in a scratch folder, Annex-B cut into access units, and the
// stand-in emulator bridge as a child process with its reports.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/json_line_peer.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::device::test {

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs ffmpeg quietly; true when it succeeded.
inline bool ffmpeg(const std::string& args) {
  return std::system(("ffmpeg -hide_banner -loglevel error -y " + args + " </dev/null").c_str()) == 0;
}

// A W x H clip of ffmpeg's test pattern, `frames` long, one IDR every `gop` frames, with access
// unit delimiters and by default no B-frames (as an emulator's encoder sends).
inline std::filesystem::path make_clip(const std::filesystem::path& dir, int w, int h, int frames, int gop,
                                       const std::string& profile = "baseline", const std::string& source = "testsrc2",
                                       int b_frames = 0) {
  const auto out = dir / ("clip-" + std::to_string(w) + "x" + std::to_string(h) + "-" + profile + "-b" +
                          std::to_string(b_frames) + ".h264");
  const std::string args = "-f lavfi -i " + source + (source.find('=') == std::string::npos ? "=" : ":") + "size=" + std::to_string(w) + "x" + std::to_string(h) +
                           ":rate=30 -frames:v " + std::to_string(frames) + " -c:v libx264 -profile:v " + profile +
                           " -bf " + std::to_string(b_frames) + " -g " + std::to_string(gop) +
                           " -x264-params aud=1 -pix_fmt yuv420p " + out.string();
  return ffmpeg(args) ? out : std::filesystem::path();
}

// The access units of an Annex-B stream, each from its delimiter (NAL type 9) on.
inline std::vector<std::string> split_units(const std::string& data) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 4 < data.size(); ++i) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
      if ((data[i + 3] & 0x1f) == 9) starts.push_back(i > 0 && data[i - 1] == 0 ? i - 1 : i);
      i += 2;
    }
  }
  std::vector<std::string> units;
  for (std::size_t k = 0; k < starts.size(); ++k)
    units.push_back(data.substr(starts[k], (k + 1 < starts.size() ? starts[k + 1] : data.size()) - starts[k]));
  return units;
}

// The stand-in bridge and what it reports, in order.
class Bridge : public qc::test::JsonLinePeer {
 public:
  explicit Bridge(const std::filesystem::path& clip)
      : JsonLinePeer({(qc::test::source_dir() / "tests/device/stand_in_hub/emulator_bridge.py").string(), clip.string()},
                     "bridge", 20000) {}
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
};

}  // namespace qc::device::test
