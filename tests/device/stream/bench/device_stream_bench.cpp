// The device streams' decoding beside ffmpeg in the same run, on clips ffmpeg makes first. All
// times are processor time (ours: this thread's; ffmpeg's: its user and system time), so other
// work on the machine does not tilt them.
//   BM_H264: a 10 s 1080x1920 60 fps clip (libx264, baseline, no B-frames, an access unit per
//     message as the emulator bridge sends them): OpenH264's decode of each unit plus I420 to
//     BGRA, in turns with `ffmpeg -threads 1 -i clip.h264 -pix_fmt bgra -f null -` (one thread:
//     its decoder and swscale's conversion) and ffmpeg with its own threads; medians of the turns.
//     `ms` per frame; `ffmpeg_ms` per frame, and `ratio` = ffmpeg_ms / ms, our speed against its
//     (goal >= 0.8); `ffmpeg_threaded_ms`, processor time over all of ffmpeg's threads.
//   BM_Mjpeg: 120 1080x1920 JPEGs as one MJPEG reply: cutting, TurboJPEG into BGRA and a quarter
//     turn with libyuv, beside `ffmpeg -threads 1 -i clip.mjpeg -vf transpose=1 -pix_fmt bgra
//     -f null -`; `ratio` as above (goal >= 1.0); `turn_ms`, the turn's share.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/stream/h264_decoder.h"
#include "device/stream/mjpeg_cutter.h"
#include "device/stream/stream_fixture.h"
#include "stream/jpeg_decoder.h"
#include "stream/rotate.h"

namespace {

using namespace qc;
using namespace qc::device;

double thread_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double children_cpu_ms() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// ffmpeg's processor time for a command, in ms.
double ffmpeg_ms(const std::string& args) {
  const double before = children_cpu_ms();
  if (!device::test::ffmpeg(args)) return -1;
  return children_cpu_ms() - before;
}

struct Clips {
  qc::test::TempDir dir;
  std::filesystem::path h264, mjpeg;
  Clips() {
    h264 = dir / "clip.h264";
    device::test::ffmpeg("-f lavfi -i testsrc2=size=1080x1920:rate=60 -t 10 -c:v libx264 -preset veryfast "
                         "-profile:v baseline -bf 0 -g 120 -x264-params aud=1 -pix_fmt yuv420p " +
                         h264.string());
    mjpeg = dir / "clip.mjpeg";
    device::test::ffmpeg("-f lavfi -i testsrc2=size=1080x1920:rate=60 -frames:v 120 -c:v mjpeg -q:v 4 "
                         "-pix_fmt yuvj420p -f mjpeg " + mjpeg.string());
  }
};
Clips& clips() {
  static Clips c;
  return c;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Ours and ffmpeg's in turns, so that a change in the machine's load falls on both sides alike.
constexpr int kH264Turns = 5;

void BM_H264(benchmark::State& state) {
  const auto units = device::test::split_units(device::test::read_file(clips().h264));
  if (units.size() != 600) return state.SkipWithError("ffmpeg with libx264 did not make the clip");
  const std::string in = clips().h264.string();
  std::vector<double> ours, single, threaded, ratios;
  for (auto _ : state) {
    for (int turn = 0; turn < kH264Turns; ++turn) {
      auto decoder = H264Decoder::create();
      if (!decoder) return state.SkipWithError("no decoder");
      std::size_t pictures = 0;
      const double start = thread_cpu_ms();
      for (const auto& unit : units) {
        const DecodeOutcome out = (*decoder)->decode(unit);
        if (const auto* p = std::get_if<YuvPicture>(&out)) {
          auto frame = picture_to_frame(*p);
          benchmark::DoNotOptimize(frame);
          ++pictures;
        }
      }
      ours.push_back((thread_cpu_ms() - start) / double(units.size()));
      if (pictures != units.size()) return state.SkipWithError("a unit gave no picture");
      single.push_back(ffmpeg_ms("-threads 1 -i " + in + " -pix_fmt bgra -f null -") / double(units.size()));
      threaded.push_back(ffmpeg_ms("-i " + in + " -pix_fmt bgra -f null -") / double(units.size()));
      ratios.push_back(single.back() / ours.back());
    }
  }
  const double ms = median(ours), ffmpeg_single = median(single);
  state.counters["ms"] = ms;
  state.counters["fps"] = 1000.0 / ms;
  state.counters["ffmpeg_ms"] = ffmpeg_single;
  state.counters["ratio"] = ffmpeg_single / ms;
  state.counters["ffmpeg_threaded_ms"] = median(threaded);
  std::printf("H.264 1080x1920, medians of %d turns: %.3f ms a frame, ffmpeg -threads 1 %.3f ms (ratio %.2f, goal >= "
              "0.8; turns %.2f to %.2f), ffmpeg threaded %.3f ms of processor time\n",
              kH264Turns, ms, ffmpeg_single, ffmpeg_single / ms, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), median(threaded));
}
BENCHMARK(BM_H264)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Mjpeg(benchmark::State& state) {
  const std::string body = device::test::read_file(clips().mjpeg);
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=f\r\n\r\n" + body;
  double ours = 0, turning = 0;
  std::size_t pictures = 0;
  for (auto _ : state) {
    stream::JpegDecoder decoder;
    MjpegCutter cutter;
    std::vector<std::string> images;
    const double start = thread_cpu_ms();
    for (std::size_t at = 0; at < reply.size(); at += 65536) {
      cutter.feed(std::string_view(reply).substr(at, 65536), images);
      for (const auto& jpeg : images) {
        auto frame = decoder.decode_frame(jpeg, 16384);
        if (!frame) continue;
        const double turn_start = thread_cpu_ms();
        auto turned = stream::rotate_frame(*frame, 1);
        benchmark::DoNotOptimize(turned);
        turning += thread_cpu_ms() - turn_start;
        ++pictures;
      }
      images.clear();
    }
    ours += thread_cpu_ms() - start;
  }
  if (pictures != 120 * std::size_t(state.iterations())) return state.SkipWithError("the clip did not cut into 120 images");
  const double ms = ours / double(pictures);
  const double single =
      ffmpeg_ms("-threads 1 -i " + clips().mjpeg.string() + " -vf transpose=1 -pix_fmt bgra -f null -") / 120.0;
  const double turn_ms = turning / double(pictures);
  state.counters["ms"] = ms;
  state.counters["turn_ms"] = turn_ms;
  state.counters["ffmpeg_ms"] = single;
  state.counters["ratio"] = single / ms;
  std::printf("MJPEG 1080x1920 turned: %.3f ms a frame (%.3f of it the turn), ffmpeg -threads 1 %.3f ms (ratio %.2f, "
              "goal >= 1.0)\n",
              ms, turn_ms, single, single / ms);
}
BENCHMARK(BM_Mjpeg)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
