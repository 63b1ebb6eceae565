#pragma once
// The loop of one "browser-stream" thread, run as timers and socket signals on that thread's own
// event loop: waiting (inactive, every 250 ms; the daemon unreachable, every 500 ms; after lost
// connections in a row, a pause that doubles with each), connecting, connected. Only the stream's own code makes one.

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <cstdint>
#include <memory>
#include <string>

#include "browser/browser_stream.h"
#include "browser/frame_decode.h"

class QWebSocket;

namespace qc::browser {

struct StreamMessage;

class StreamWorker : public QObject {
  Q_OBJECT
 public:
  StreamWorker(std::string session, std::shared_ptr<StreamShared> shared, EventSender events, StreamConfig config);
  ~StreamWorker() override;

  void start() { step(); }
  // Input came, or `active` or `stop` changed.
  Q_INVOKABLE void wake();

 signals:
  void finished();

 private:
  enum class Phase { Inactive, Unreachable, Backoff, Connecting, Connected };

  bool must_end() const;
  void finish();
  void step();
  void on_connected();
  void on_lost();
  void connect_failed();
  void leave_connection();
  // Closes the socket; `polite` sends a close frame first.
  void close_socket(bool polite);
  void flush_input();
  void on_text(const QString& message);
  void handle(StreamMessage& m);

  std::string session_;
  std::shared_ptr<StreamShared> shared_;
  EventSender events_;
  StreamConfig config_;
  Phase phase_ = Phase::Inactive;
  bool reported_ = false;  // Disconnected was sent since the last connection ended
  QTimer timer_;
  QTimer deadline_;
  QWebSocket* socket_ = nullptr;
  FrameDecoder decoder_;
  std::uint64_t serial_ = 0;
  int losses_ = 0;  // connections lost in a row, without a good frame
};

}  // namespace qc::browser
