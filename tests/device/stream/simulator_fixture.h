#pragma once
// The stand-in hub's simulator helper run straight from its package folder (node, with the `ws`
// test peer on NODE_PATH), a log of what it heard, and pictures made and decoded by outside
// programs: ffmpeg writes the JPEG files, libjpeg-turbo's djpeg gives the reference decode.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "stream_fixture.h"
#include "support/line_child.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/test_peers.h"

namespace qc::device::test {

// An RGB picture as djpeg decodes it.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::string rgb;  // 3 bytes a pixel, rows without padding
};

// libjpeg-turbo's own decoder on the file: its binary PPM.
inline std::optional<RgbPicture> djpeg(const std::filesystem::path& jpeg) {
  std::FILE* pipe = ::popen(("djpeg -ppm " + jpeg.string() + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string ppm;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) ppm.append(buf, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  std::istringstream in(ppm);
  std::string magic;
  int maxval = 0;
  RgbPicture p;
  in >> magic >> p.width >> p.height >> maxval;
  if (magic != "P6" || maxval != 255) return std::nullopt;
  in.get();
  p.rgb = ppm.substr(static_cast<std::size_t>(in.tellg()));
  if (p.rgb.size() != std::size_t(p.width) * p.height * 3) return std::nullopt;
  return p;
}

// The picture turned `turns` quarter turns clockwise: column x, row y of W x H goes to column
// H-1-y, row x.
inline RgbPicture turned(const RgbPicture& p, int turns) {
  RgbPicture out = p;
  for (int t = 0; t < turns; ++t) {
    RgbPicture next{out.height, out.width, std::string(out.rgb.size(), '\0')};
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        for (int c = 0; c < 3; ++c)
          next.rgb[(std::size_t(x) * next.width + (out.height - 1 - y)) * 3 + c] =
              out.rgb[(std::size_t(y) * out.width + x) * 3 + c];
    out = std::move(next);
  }
  return out;
}

// Whether a BGRA frame holds exactly that picture (alpha opaque).
inline bool same_pixels(const Frame& f, const RgbPicture& p) {
  if (f.width != p.width || f.height != p.height) return false;
  const std::uint8_t* px = f.pixels.get();
  for (std::size_t i = 0, n = std::size_t(p.width) * p.height; i < n; ++i) {
    const auto* rgb = reinterpret_cast<const std::uint8_t*>(p.rgb.data()) + i * 3;
    if (px[i * 4] != rgb[2] || px[i * 4 + 1] != rgb[1] || px[i * 4 + 2] != rgb[0] || px[i * 4 + 3] != 0xff)
      return false;
  }
  return true;
}

class SimulatorHub {
 public:
  // `script`: the hub's script file's JSON text.
  explicit SimulatorHub(const std::string& script) {
    write(dir_ / "script.json", script);
    const auto ws = qc::test::find_npm_library("ws", "ws");
    ws_missing_ = ws.program.empty();
    auto c = qc::test::peer_command(
        "/usr/bin/node",
        {(qc::test::source_dir() / "tests/device/stand_in_hub/package/dist/server/cli.mjs").string(), "--port", "0"});
    c.env.set("NODE_PATH", ws.program);
    c.env.set("STAND_IN_HUB_SCRIPT", (dir_ / "script.json").string());
    c.env.set("STAND_IN_HUB_LOG", log_path().string());
    child_.emplace(c, "sim-hub", [s = state_](std::string&& line) {
      std::lock_guard lock(s->mu);
      if (line.starts_with("listening on ")) s->port = std::stoi(line.substr(line.rfind(':') + 1));
      s->cv.notify_all();
    });
    std::unique_lock lock(state_->mu);
    state_->cv.wait_for(lock, std::chrono::seconds(60), [&] { return state_->port != 0; });
  }

  bool ws_missing() const { return ws_missing_; }
  int port() const {
    std::lock_guard lock(state_->mu);
    return state_->port;
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  std::string errors() const { return child_->errors(); }
  void set_script(const std::string& script) { write(dir_ / "script.json", script); }
  // Gone at once, its port with it.
  void kill() { child_->kill(); }

  std::vector<std::string> log() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(log_path()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The lines that begin with `prefix`.
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : log())
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }

 private:
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::filesystem::path log_path() const { return dir_ / "hub.log"; }

  struct State {
    mutable std::mutex mu;
    std::condition_variable cv;
    int port = 0;
  };
  qc::test::TempDir dir_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::optional<qc::test::LineChild> child_;
  bool ws_missing_ = false;
};

}  // namespace qc::device::test
