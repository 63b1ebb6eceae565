#pragma once
// A thread's live page: the frame stream of its agent-browser daemon on 127.0.0.1, held by one
// "browser-stream" thread per session with its own event loop. The thread decodes the JPEG frames
// into a one-slot mailbox, forwards the daemon's status, address and command notices to the panel
// as events, and writes the panel's input events to the same socket at once.

#include <QtGui/QImage>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "browser/pending_commands.h"
#include "process/batch_channel.h"
#include "stream/latest_slot.h"

class QObject;

namespace qc::jobs {
class Jobs;
}

namespace qc::browser {

// What the panel hears from its session.
struct BrowserEvent {
  // PageAddress: the tool's answer when asked for the page's address (the stream's own Url wins).
  enum class Kind : std::uint8_t { NotInstalled, Disconnected, Status, FrameReady, Url, Command, CommandFailed, PageAddress };
  Kind kind = Kind::NotInstalled;
  bool connected = false;  // Status
  std::string text;        // Url, PageAddress: the address; Command: the action; CommandFailed: the message
  friend bool operator==(const BrowserEvent&, const BrowserEvent&) = default;
};
using EventSender = std::shared_ptr<process::BatchSender<BrowserEvent>>;
using EventReceiver = process::BatchReceiver<BrowserEvent>;

// The newest decoded page picture.
struct StreamFrame {
  QImage image;  // RGB32: BGRA bytes in memory, a fresh image per frame
  float image_width = 0, image_height = 0;
  float device_width = 0, device_height = 0;  // the page size the daemon reports
  std::uint64_t serial = 0;                   // counts the session's frames
};

// The state the handle shares with its stream thread.
struct StreamShared {
  stream::LatestSlot<StreamFrame> latest_frame;
  PendingCommands pending_commands;  // locks itself
  std::atomic<bool> stop{false};
  std::atomic<bool> active{false};

  // Input events as compact JSON texts, in order; the stream thread takes them.
  void push_input(std::string text);
  std::vector<std::string> take_input();
  // Wakes the stream thread (input, `active` or `stop` changed); at most one wake waits.
  void wake();
  // The stream thread's object that `wake` reaches; null when the thread is not in its loop.
  void attach(QObject* worker);
  void detach();
  void woken() { wake_pending_.store(false); }

 private:
  std::mutex mutex_;
  std::deque<std::string> input_;
  QObject* worker_ = nullptr;
  std::atomic<bool> wake_pending_{false};
};

// Where the stream looks; the environment's by default, a test's own otherwise.
struct StreamConfig {
  std::optional<std::string> tool;  // the agent-browser program; none: not installed
  std::string socket_dir;
  std::chrono::milliseconds inactive_poll{250};
  std::chrono::milliseconds retry{500};
  std::chrono::milliseconds connect_limit{5000};  // the connection and the handshake
  // After a connection is lost: the next at once, then this long before each, doubled with each
  // loss in a row up to the cap; a good frame starts it over.
  std::chrono::milliseconds lost_backoff{100};
  std::chrono::milliseconds lost_backoff_cap{5000};
  static StreamConfig from_environment();
};

// The panel's handle on its session. Dropping it stops the thread, which ends on its own (a
// `jobs::Jobs::wait_idle` waits for that).
class BrowserSession {
 public:
  BrowserSession(jobs::Jobs* jobs, std::string session, std::optional<std::string> tool, EventSender events);
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  const std::string& session() const { return session_; }
  const std::optional<std::string>& tool() const { return tool_; }
  const EventSender& events() const { return events_; }
  jobs::Jobs* jobs() const { return jobs_; }
  const std::shared_ptr<StreamShared>& shared() const { return shared_; }

  void set_active(bool active);
  bool active() const { return shared_->active.load(); }
  // Ends the stream now, as dropping the handle does (its owner may go later).
  void stop();
  // Queues one input event's JSON; dropped when no thread reads it.
  void send_input(std::string text);
  // The waiting frame, leaving the slot empty (so the next frame raises FrameReady again).
  std::optional<StreamFrame> take_latest_frame();

 private:
  jobs::Jobs* jobs_;
  std::string session_;
  std::optional<std::string> tool_;
  EventSender events_;
  std::shared_ptr<StreamShared> shared_ = std::make_shared<StreamShared>();
};

struct StreamMessage;
class FrameDecoder;
// A frame message's picture as the panel takes it; none when its Base64 or JPEG does not decode.
std::optional<StreamFrame> decode_frame(FrameDecoder& decoder, const StreamMessage& frame, std::uint64_t serial);
// Puts the frame into the one slot, replacing a waiting one; true when the slot was empty (the
// panel is then woken, once).
bool hand_over(StreamShared& shared, StreamFrame frame);

// Starts the session's stream: without a tool, sends NotInstalled and starts no thread.
std::unique_ptr<BrowserSession> start_browser_stream(jobs::Jobs& jobs, const std::string& session, EventSender events,
                                                     StreamConfig config = StreamConfig::from_environment());

// Bounds on what a daemon may send: a longer message ends the connection, a taller or wider
// picture is dropped before any pixel buffer is made.
inline constexpr std::uint64_t kMaxStreamMessageBytes = 64ull << 20;
inline constexpr int kMaxFrameSide = 16384;

}  // namespace qc::browser
