#include "device/stream/emulator_stream.h"

#include <thread>

#include "device/stream/frame_header.h"
#include "device/stream/h264_decoder.h"
#include "device/stream/stream_socket.h"
#include "json/json.h"

namespace qc::device {
namespace {

using Clock = std::chrono::steady_clock;

bool is_video_session(const std::string& text) {
  auto read = json::read(text);
  if (!read || !read.value->is_object()) return false;
  const auto it = read.value->find("type");
  return it != read.value->end() && it->is_string() && *it == "video-session";
}

// A fresh decoder in place of the old one; the old one stays when none can be made.
void renew(std::unique_ptr<H264Decoder>& decoder) {
  if (auto fresh = H264Decoder::create()) decoder = std::move(*fresh);
}

StreamEnd end_politely(StreamSocket& socket, StreamEnd end) {
  socket.close(true);
  return end;
}

}  // namespace

void send_reset_video(StreamSocket& socket, std::optional<Clock::time_point>& last_reset) {
  const auto now = Clock::now();
  if (last_reset && now - *last_reset <= kResetInterval) return;
  last_reset = now;
  socket.send_text(R"({"type":"reset-video","ack":false})");
}

StreamEnd run_emulator_stream(const StreamContext& ctx, const std::string& encoded_id, std::uint64_t generation) {
  const std::string path = "/vendor/serve-emu/ws?device=" + encoded_id + "&frame-meta=1";
  auto opened = open_stream_websocket(ctx.endpoint, path);
  if (!opened) return {StreamEnd::Kind::Retry, opened.error().text()};
  StreamSocket& socket = **opened;
  ctx.send(StreamEvent::Kind::InputStatus, {StreamState::Live, std::nullopt});

  auto created = H264Decoder::create();
  if (!created) {
    socket.close(false);
    return {StreamEnd::Kind::Failed, "Video decoder: " + created.error().text()};
  }
  std::unique_ptr<H264Decoder> decoder = std::move(*created);
  const auto connected = Clock::now();
  std::optional<Clock::time_point> last_reset;
  bool waiting_for_keyframe = true;
  bool got_picture = false;
  send_reset_video(socket, last_reset);

  StreamControl& control = *ctx.control;
  for (;;) {
    if (control.stop.load() || ctx.events_closed() || !control.active.load() || control.generation.load() != generation)
      return end_politely(socket, {StreamEnd::Kind::Stopped, std::nullopt});
    if (!got_picture && Clock::now() - connected > kNoVideoLimit)
      return end_politely(socket, {StreamEnd::Kind::Failed, std::string(kNoVideoText)});
    if (ctx.input) {
      for (const auto& message : ctx.input->take_emulator_messages()) {
        if (!socket.send_text(message)) {
          socket.close(false);
          return {StreamEnd::Kind::Retry, std::nullopt};
        }
      }
    }
    WsMessage m = socket.read(kStreamReadLimit);
    switch (m.kind) {
      case WsMessage::Kind::TimedOut:
        break;
      case WsMessage::Kind::Error:
        return end_politely(socket, {StreamEnd::Kind::Retry, std::move(m.data)});
      case WsMessage::Kind::Closed:
        return end_politely(socket, {StreamEnd::Kind::Retry,
                                     m.data.empty() ? std::nullopt : std::optional<std::string>(std::move(m.data))});
      case WsMessage::Kind::Text:
        if (is_video_session(m.data)) {
          renew(decoder);
          waiting_for_keyframe = true;
          send_reset_video(socket, last_reset);
        }
        break;
      case WsMessage::Kind::Binary: {
        const VideoChunk chunk = split_frame_header(m.data);
        if (waiting_for_keyframe && !chunk.keyframe) {
          send_reset_video(socket, last_reset);
          break;
        }
        const DecodeOutcome outcome = decoder->decode(chunk.data);
        if (std::holds_alternative<DecodeError>(outcome)) {
          renew(decoder);
          send_reset_video(socket, last_reset);
          waiting_for_keyframe = true;
        } else if (std::holds_alternative<NoPicture>(outcome)) {
          waiting_for_keyframe = false;
        } else {
          const auto& picture = std::get<YuvPicture>(outcome);
          if (auto frame = picture_to_frame(picture)) {
            const int w = frame->width, h = frame->height;
            control.set_screen(float(w), float(h), w > h ? Orientation::LandscapeLeft : Orientation::Portrait,
                               ctx.events);
            control.put_frame(std::move(*frame), ctx.events);
            if (!got_picture) {
              got_picture = true;
              ctx.send(StreamEvent::Kind::VideoStatus, {StreamState::Live, std::nullopt});
            }
          }
          waiting_for_keyframe = false;
        }
        break;
      }
    }
  }
}

void emulator_stream_thread(const StreamContext& ctx) {
  const std::string encoded = percent_encode(ctx.device_id);
  StreamControl& control = *ctx.control;
  std::optional<std::uint64_t> failed_at;
  while (!control.stop.load() && !ctx.events_closed()) {
    if (!control.active.load() || (failed_at && *failed_at == control.generation.load())) {
      if (ctx.input) ctx.input->discard();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    failed_at.reset();
    ctx.send(StreamEvent::Kind::VideoStatus, {StreamState::Connecting, std::nullopt});
    const std::uint64_t generation = control.generation.load();
    StreamEnd end = run_emulator_stream(ctx, encoded, generation);
    switch (end.kind) {
      case StreamEnd::Kind::Stopped:
        break;
      case StreamEnd::Kind::Failed:
        ctx.send(StreamEvent::Kind::InputStatus, {StreamState::Connecting, end.text});
        ctx.send(StreamEvent::Kind::VideoStatus, {StreamState::Failed, end.text});
        failed_at = generation;
        break;
      case StreamEnd::Kind::Retry:
        ctx.send(StreamEvent::Kind::InputStatus, {StreamState::Connecting, end.text});
        ctx.send(StreamEvent::Kind::VideoStatus, {StreamState::Connecting, end.text});
        // A second's pause, cut short by stop.
        for (int i = 0; i < 20 && !control.stop.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        break;
    }
  }
}

}  // namespace qc::device
