#pragma once
// The scripted websocket peer (stream_peer.py) as a child process, a socket folder that points a
// session at it, the events a session sends to its receiver, and JPEG frames made with TurboJPEG.

#include <turbojpeg.h>
#include <unistd.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "browser/browser_stream.h"
#include "json/json.h"
#include "process/child_process.h"
#include "support/event_pump.h"
#include "support/temp_tree.h"

namespace qc::browser::test {

inline std::string source_dir() {
  const char* s = std::getenv("QC_SOURCE_DIR");
  return s && *s ? s : ".";
}

// The peer's reports, in order, and its standard input.
class StreamPeer {
 public:
  StreamPeer() {
    process::Command c;
    c.program = "/usr/bin/python3";
    c.args = {source_dir() + "/tests/browser/stream_peer.py"};
    c.env.set("PATH", "/usr/bin:/bin");
    process::OutputHandlers h;
    h.on_stdout = [s = state_](std::string&& line) {
      auto v = json::read(line);
      std::lock_guard lock(s->mu);
      if (v) s->events.push_back(std::move(*v.value));
      s->cv.notify_all();
      return true;
    };
    h.on_stderr = [s = state_](std::string&& line) {
      std::lock_guard lock(s->mu);
      s->errors += line + "\n";
    };
    process::SpawnOptions options;
    options.thread_prefix = "peer";
    if (auto child = process::ChildProcess::spawn(c, options, std::move(h))) child_ = std::move(*child);
    auto port = wait_for("port", 10000);
    if (port) port_ = (*port)["port"].get<int>();
  }

  int port() const { return port_; }
  void command(const json::Value& c) {
    if (child_) child_->write_line(json::write_compact(c));
  }
  void send(const std::string& text) { command({{"send", text}}); }

  // The first report of that kind not taken yet (later ones stay), waiting up to `ms`.
  std::optional<json::Value> wait_for(const std::string& kind, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(state_->mu);
    while (true) {
      for (auto it = state_->events.begin(); it != state_->events.end(); ++it)
        if ((*it)["event"] == kind) {
          json::Value v = std::move(*it);
          state_->events.erase(it);
          return v;
        }
      if (state_->cv.wait_until(lock, until) == std::cv_status::timeout) return std::nullopt;
    }
  }
  // How many reports of that kind are waiting.
  std::size_t count(const std::string& kind) {
    std::lock_guard lock(state_->mu);
    std::size_t n = 0;
    for (const auto& e : state_->events) n += e["event"] == kind;
    return n;
  }
  std::string errors() {
    std::lock_guard lock(state_->mu);
    return state_->errors;
  }

 private:
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    std::deque<json::Value> events;
    std::string errors;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::unique_ptr<process::ChildProcess> child_;
  int port_ = 0;
};

// A socket folder in which a session's daemon is this process and its stream the given port.
class SocketDir {
 public:
  explicit SocketDir(std::string session = "quorline-t") : session_(std::move(session)) {
    dir_ = tree_.dir("sock");
  }
  const std::string& dir() const { return dir_; }
  const std::string& session() const { return session_; }
  void alive(bool on = true) {
    if (on)
      tree_.file("sock/" + session_ + ".pid", 0644, std::to_string(::getpid()) + "\n");
    else
      ::unlink((dir_ + "/" + session_ + ".pid").c_str());
  }
  void port(int port) { tree_.file("sock/" + session_ + ".stream", 0644, std::to_string(port)); }
  StreamConfig config() const {
    StreamConfig c;
    c.tool = "/bin/true";  // found; the stream never runs it
    c.socket_dir = dir_;
    return c;
  }

 private:
  agents::test::TempTree tree_;
  std::string session_;
  std::string dir_;
};

// What a session sent, as the panel would receive it.
class Events {
 public:
  Events()
      : receiver_(std::make_unique<EventReceiver>(
            [this](std::vector<BrowserEvent>&& batch) {
              for (auto& e : batch) list.push_back(std::move(e));
            },
            nullptr, std::size_t(1) << 20)) {}
  EventSender sender() const { return receiver_->sender(); }
  std::size_t count(BrowserEvent::Kind kind) const {
    std::size_t n = 0;
    for (const auto& e : list) n += e.kind == kind;
    return n;
  }
  bool wait(BrowserEvent::Kind kind, std::size_t n = 1, int ms = 60000) {
    return qc::test::pump_until([&] { return count(kind) >= n; }, ms);
  }
  void close() { receiver_.reset(); }
  std::vector<BrowserEvent> list;

 private:
  std::unique_ptr<EventReceiver> receiver_;
};

// A JPEG of a solid colour, as TurboJPEG writes it.
inline std::string jpeg(int width, int height, QRgb colour = qRgb(30, 120, 200)) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  tjhandle h = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(h, image.constBits(), width, int(image.bytesPerLine()), height, TJPF_BGRA, &out, &size, TJSAMP_420, 80,
              0);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  tjDestroy(h);
  return bytes;
}

inline std::string base64(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}

inline std::string frame_message(const std::string& data_base64, double device_width, double device_height) {
  json::Value m = {{"type", "frame"},
                   {"data", data_base64},
                   {"metadata", {{"deviceWidth", device_width}, {"deviceHeight", device_height}}}};
  return json::write_compact(m);
}

inline std::string frame_message(int width, int height) {
  return frame_message(base64(jpeg(width, height)), width, height);
}

}  // namespace qc::browser::test
