#include "browser/browser_stream.h"

#include <QtCore/QEventLoop>
#include <QtCore/QMetaObject>

#include "browser/browser_tool.h"
#include "browser/frame_decode.h"
#include "browser/stream_message.h"
#include "browser/stream_worker.h"
#include "jobs/jobs.h"

namespace qc::browser {

// ---- shared state ----

void StreamShared::push_input(std::string text) {
  std::lock_guard lock(mutex_);
  input_.push_back(std::move(text));
}

std::vector<std::string> StreamShared::take_input() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out(std::make_move_iterator(input_.begin()), std::make_move_iterator(input_.end()));
  input_.clear();
  return out;
}

void StreamShared::wake() {
  std::lock_guard lock(mutex_);
  if (!worker_ || wake_pending_.exchange(true)) return;
  // Posted under the lock: the worker detaches under it before it goes.
  QMetaObject::invokeMethod(worker_, "wake", Qt::QueuedConnection);
}

void StreamShared::attach(QObject* worker) {
  std::lock_guard lock(mutex_);
  worker_ = worker;
  wake_pending_.store(false);
}

void StreamShared::detach() {
  std::lock_guard lock(mutex_);
  worker_ = nullptr;
}

std::optional<StreamFrame> decode_frame(FrameDecoder& decoder, const StreamMessage& m, std::uint64_t serial) {
  auto image = decoder.decode(m.text, kMaxFrameSide);
  if (!image) return std::nullopt;
  StreamFrame frame;
  frame.image_width = float(image->width());
  frame.image_height = float(image->height());
  frame.image = std::move(*image);
  frame.device_width = m.device_width;
  frame.device_height = m.device_height;
  frame.serial = serial;
  return frame;
}

bool hand_over(StreamShared& shared, StreamFrame frame) {
  return shared.latest_frame.put(std::move(frame));
}

StreamConfig StreamConfig::from_environment() {
  StreamConfig c;
  c.tool = find_agent_browser("agent-browser");
  c.socket_dir = browser_socket_dir();
  return c;
}

namespace {

void run_browser_stream(std::string session, std::shared_ptr<StreamShared> shared, EventSender events,
                        StreamConfig config) {
  QEventLoop loop;
  {
    StreamWorker worker(std::move(session), shared, std::move(events), std::move(config));
    QObject::connect(&worker, &StreamWorker::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    shared->attach(&worker);
    // A stop or input that came before the attach is seen by the first step.
    worker.start();
    loop.exec();
    shared->detach();
  }
}

}  // namespace

// ---- the handle ----

BrowserSession::BrowserSession(jobs::Jobs* jobs, std::string session, std::optional<std::string> tool,
                               EventSender events)
    : jobs_(jobs), session_(std::move(session)), tool_(std::move(tool)), events_(std::move(events)) {}

BrowserSession::~BrowserSession() { stop(); }

void BrowserSession::stop() {
  shared_->stop.store(true);
  shared_->wake();
}

void BrowserSession::set_active(bool active) {
  if (shared_->active.exchange(active) != active) shared_->wake();
}

void BrowserSession::send_input(std::string text) {
  if (!tool_) return;
  shared_->push_input(std::move(text));
  shared_->wake();
}

std::optional<StreamFrame> BrowserSession::take_latest_frame() {
  return shared_->latest_frame.take();
}

std::unique_ptr<BrowserSession> start_browser_stream(jobs::Jobs& jobs, const std::string& session, EventSender events,
                                                     StreamConfig config) {
  auto handle = std::make_unique<BrowserSession>(&jobs, session, config.tool, events);
  if (!config.tool) {
    events->send({BrowserEvent::Kind::NotInstalled, false, {}});
    return handle;
  }
  jobs.run_long("browser-stream", [session, shared = handle->shared(), events, config = std::move(config)]() mutable {
    run_browser_stream(std::move(session), std::move(shared), std::move(events), std::move(config));
  });
  return handle;
}

}  // namespace qc::browser

