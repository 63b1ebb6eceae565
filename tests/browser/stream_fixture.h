#pragma once
// The scripted websocket peer (stream_peer.py) as a child process, a socket folder that points a
// session at it, the events a session sends to its receiver, and JPEG frames made with TurboJPEG.

#include <turbojpeg.h>
#include <unistd.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/browser_stream.h"
#include "json/json.h"
#include "support/event_pump.h"
#include "support/json_line_peer.h"
#include "support/temp_tree.h"

namespace qc::browser::test {

inline std::string source_dir() {
  const char* s = std::getenv("QC_SOURCE_DIR");
  return s && *s ? s : ".";
}

// The scripted websocket peer; `send` has it send a text message to the connected session.
class StreamPeer : public qc::test::JsonLinePeer {
 public:
  StreamPeer() : JsonLinePeer({source_dir() + "/tests/browser/stream_peer.py"}, "peer", 10000) {}
  void send(const std::string& text) { command({{"send", text}}); }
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
