#include "device/stream/mjpeg_reader.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "device/stream/mjpeg_cutter.h"
#include "device/stream/stream_socket.h"

namespace qc::device {

bool VideoChannel::send(VideoMessage message) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  queue_.push_back(std::move(message));
  return true;
}

std::vector<VideoMessage> VideoChannel::take_all() {
  std::lock_guard lock(mutex_);
  std::vector<VideoMessage> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();
  return out;
}

void VideoChannel::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  queue_.clear();
}

std::string simulator_video_path(const std::string& encoded_id) {
  return "/vendor/serve-sim/helper/" + encoded_id + "/stream.mjpeg";
}

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr auto kVideoReadTimeout = std::chrono::milliseconds(500);

std::string system_text(int error) { return std::system_category().message(error); }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool set_timeout(int fd, int option, std::chrono::milliseconds limit) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(limit.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
  return ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

// A header value the request may carry: a line break in it would start a header of its own.
bool plain_header_value(std::string_view v) {
  for (const char ch : v) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

// The error's text, or none when the request went out.
std::optional<std::string> send_request(int fd, const std::string& request) {
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_text(errno);
    }
    sent += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

}  // namespace

void read_mjpeg_stream(const StreamEndpoint& endpoint, const std::string& encoded_id,
                       const std::shared_ptr<std::atomic<bool>>& stop, const std::shared_ptr<VideoChannel>& channel,
                       std::chrono::steady_clock::duration stall_limit) {
  auto fail = [&](std::string text) {
    if (!stop->load()) channel->send({VideoMessage::Kind::Failed, std::move(text)});
  };
  if (endpoint.token && !plain_header_value(*endpoint.token))
    return fail("invalid HTTP header value for Authorization");
  auto connected = connect_endpoint(endpoint);
  if (!connected) return fail(connected.error().text());
  const Fd socket(*connected);
  if (!set_timeout(socket.get(), SO_RCVTIMEO, kVideoReadTimeout) || !set_timeout(socket.get(), SO_SNDTIMEO, kConnectLimit))
    return fail(system_text(errno));

  std::string request = "GET " + endpoint.path_prefix + simulator_video_path(encoded_id) + " HTTP/1.1\r\n" +
                        "Host: " + endpoint.host + "\r\n";
  if (endpoint.token) request += "Authorization: Bearer " + *endpoint.token + "\r\n";
  request += "Accept: multipart/x-mixed-replace\r\nConnection: close\r\n\r\n";
  if (auto failure = send_request(socket.get(), request)) return fail(*failure);

  MjpegCutter cutter;
  std::string block(kReadBlock, '\0');
  std::vector<std::string> frames;
  auto last_bytes = std::chrono::steady_clock::now();
  for (;;) {
    if (stop->load()) return;
    const ssize_t n = ::recv(socket.get(), block.data(), block.size(), 0);
    if (n == 0) return fail("video stream ended");
    if (n < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        if (std::chrono::steady_clock::now() - last_bytes > stall_limit) return fail(std::string(kVideoStalledText));
        continue;
      }
      return fail(system_text(error));
    }
    last_bytes = std::chrono::steady_clock::now();
    frames.clear();
    if (auto failure = cutter.feed(std::string_view(block.data(), static_cast<std::size_t>(n)), frames))
      return fail(*failure);
    for (auto& frame : frames)
      if (!channel->send({VideoMessage::Kind::Frame, std::move(frame)})) return;
  }
}

}  // namespace qc::device
