#include "device/stream/simulator_stream.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "device/stream/emulator_stream.h"
#include "device/stream/ios_screen_config.h"
#include "device/stream/mjpeg_reader.h"
#include "device/stream/stream_socket.h"
#include "stream/jpeg_decoder.h"
#include "stream/rotate.h"

namespace qc::device {

std::string simulator_input_path(const std::string& encoded_id) {
  return "/vendor/serve-sim/helper/ws?device=" + encoded_id;
}

int simulator_frame_turns(const std::optional<ScreenGeometry>& screen) {
  if (!screen || !(screen->height >= screen->width)) return 0;
  return static_cast<int>(screen->orientation);  // portrait, left, upside down, right: 0 to 3 turns
}

namespace {

using SimClock = std::chrono::steady_clock;
// Simulator screens are a few thousand pixels a side; a header beyond this is not one.
constexpr int kMaxSimulatorSide = 16384;

struct SessionEnd {
  enum class Kind { Stopped, Reconnect, Failed };
  Kind kind = Kind::Stopped;
  std::string message;
};

// Sleeps for `d` in short steps; false when `stop` came first.
bool pause_unless_stopped(const StreamControl& control, SimClock::duration d) {
  const auto until = SimClock::now() + d;
  while (SimClock::now() < until) {
    if (control.stop.load()) return false;
    std::this_thread::sleep_for(std::min<SimClock::duration>(std::chrono::milliseconds(20), until - SimClock::now()));
  }
  return !control.stop.load();
}

class SimulatorSession {
 public:
  SimulatorSession(const StreamContext& ctx, const std::string& encoded_id, const SimulatorTimings& timings)
      : ctx_(ctx), control_(*ctx.control), encoded_id_(encoded_id), timings_(timings) {}

  SessionEnd run() {
    const std::uint64_t generation = control_.generation.load();
    ctx_.send(StreamEvent::Kind::VideoStatus, {StreamState::Connecting, std::nullopt});
    try {
      std::thread([endpoint = ctx_.endpoint, id = encoded_id_, stop = reader_stop_, channel = video_,
                   stall = timings_.video_stall] { read_mjpeg_stream(endpoint, id, stop, channel, stall); })
          .detach();
    } catch (const std::system_error& e) {
      return finish({SessionEnd::Kind::Failed, e.code().message()});
    }
    session_start_ = next_input_attempt_ = SimClock::now();
    for (;;) {
      if (control_.stop.load() || ctx_.events_closed() || !control_.active.load() ||
          control_.generation.load() != generation)
        return finish({SessionEnd::Kind::Stopped, {}});
      if (!video_live_ && SimClock::now() - session_start_ > timings_.no_video)
        return finish({SessionEnd::Kind::Failed, std::string(kNoVideoText)});
      for (auto& message : video_->take_all()) {
        if (message.kind == VideoMessage::Kind::Failed) return finish({SessionEnd::Kind::Reconnect, message.data});
        show(message.data);
      }
      if (!input_) {
        if (SimClock::now() >= next_input_attempt_) connect_input();
        if (!input_) {
          std::this_thread::sleep_for(kStreamReadLimit);
          continue;
        }
      }
      send_input();
      handle(input_->read(kStreamReadLimit));
    }
  }

 private:
  SessionEnd finish(SessionEnd end) {
    reader_stop_->store(true);
    if (input_) input_->close(true);
    input_.reset();
    video_->close();
    return end;
  }

  void show(const std::string& jpeg) {
    const auto screen = control_.screen();
    auto frame = decoder_.decode_frame(jpeg, kMaxSimulatorSide);
    if (!frame) return;
    if (const int turns = simulator_frame_turns(screen)) {
      frame = stream::rotate_frame(*frame, turns);
      if (!frame) return;
    }
    control_.put_frame(std::move(*frame), ctx_.events);
    if (!video_live_) {
      video_live_ = true;
      ctx_.send(StreamEvent::Kind::VideoStatus, {StreamState::Live, std::nullopt});
    }
  }

  void connect_input() {
    auto opened = open_stream_websocket(ctx_.endpoint, simulator_input_path(encoded_id_));
    if (!opened) {
      ctx_.send(StreamEvent::Kind::InputStatus, {StreamState::Connecting, opened.error().text()});
      next_input_attempt_ = SimClock::now() + timings_.input_retry;
      return;
    }
    input_ = std::move(*opened);
    input_ready_ = false;
  }

  void send_input() {
    if (!ctx_.input) return;
    if (!input_ready_ || input_unavailable_) {
      ctx_.input->discard();
      return;
    }
    // A send that fails is let go; the socket's read tells what became of it.
    for (const auto& message : ctx_.input->take_simulator_messages(control_.screen())) input_->send_binary(message);
  }

  void input_lost(std::string text) {
    input_->close(false);
    input_.reset();
    input_ready_ = false;
    ctx_.send(StreamEvent::Kind::InputStatus, {StreamState::Connecting, std::move(text)});
    next_input_attempt_ = SimClock::now() + timings_.input_retry;
  }

  void handle(WsMessage m) {
    switch (m.kind) {
      case WsMessage::Kind::TimedOut:
      case WsMessage::Kind::Text:
        return;
      case WsMessage::Kind::Closed:
        return input_lost(std::string(kInputClosedText));
      case WsMessage::Kind::Error:
        return input_lost(std::move(m.data));
      case WsMessage::Kind::Binary:
        break;
    }
    if (m.data.empty()) return;
    const auto kind = static_cast<unsigned char>(m.data[0]);
    if (kind == 0x83) {
      ctx_.send(StreamEvent::Kind::InputStatus,
                {input_unavailable_ ? StreamState::Connecting : StreamState::Live, std::nullopt});
      input_ready_ = true;
    } else if (kind == 0x82) {
      auto config = parse_ios_screen_config(std::string_view(m.data).substr(1));
      if (!config) return;
      input_unavailable_ = config->input_unavailable;
      ctx_.send(StreamEvent::Kind::InputStatus,
                {input_ready_ && !input_unavailable_ ? StreamState::Live : StreamState::Connecting,
                 input_unavailable_ ? std::optional<std::string>(kInputUnavailableText) : std::nullopt});
      if (auto orientation = screen_orientation_from_name(config->orientation))
        control_.set_screen(config->width, config->height, *orientation, ctx_.events);
    }
  }

  const StreamContext& ctx_;
  StreamControl& control_;
  const std::string& encoded_id_;
  const SimulatorTimings& timings_;
  std::shared_ptr<std::atomic<bool>> reader_stop_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<VideoChannel> video_ = std::make_shared<VideoChannel>();
  stream::JpegDecoder decoder_;
  std::unique_ptr<StreamSocket> input_;
  bool input_ready_ = false;
  bool input_unavailable_ = false;
  bool video_live_ = false;
  SimClock::time_point session_start_;
  SimClock::time_point next_input_attempt_;
};

}  // namespace

void run_simulator_stream(const StreamContext& ctx, const std::string& encoded_id, const SimulatorTimings& timings) {
  StreamControl& control = *ctx.control;
  if (control.stop.load()) return;
  bool gave_up = false;
  std::uint64_t generation_at_give_up = 0;
  for (;;) {
    if (ctx.events_closed()) return;
    if (!control.active.load() || (gave_up && control.generation.load() == generation_at_give_up)) {
      if (ctx.input) ctx.input->discard();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (control.stop.load()) return;
      continue;
    }
    const SessionEnd end = SimulatorSession(ctx, encoded_id, timings).run();
    switch (end.kind) {
      case SessionEnd::Kind::Stopped:
        gave_up = false;
        if (control.stop.load()) return;
        break;
      case SessionEnd::Kind::Reconnect:
        ctx.send(StreamEvent::Kind::InputStatus, {StreamState::Connecting, end.message});
        ctx.send(StreamEvent::Kind::VideoStatus, {StreamState::Connecting, end.message});
        gave_up = false;
        if (!pause_unless_stopped(control, timings.retry_pause)) return;
        break;
      case SessionEnd::Kind::Failed:
        ctx.send(StreamEvent::Kind::InputStatus, {StreamState::Connecting, end.message});
        ctx.send(StreamEvent::Kind::VideoStatus, {StreamState::Failed, end.message});
        gave_up = true;
        generation_at_give_up = control.generation.load();
        if (control.stop.load()) return;
        break;
    }
  }
}

}  // namespace qc::device
