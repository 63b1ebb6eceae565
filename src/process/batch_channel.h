#pragma once
// Hands values from any thread to one receiving QObject's thread in batches.
//
// Senders append to a queue under a lock; the first value after a quiet spell posts one queued
// call to the receiver, which takes the whole queue at once. While values keep coming, the
// receiver looks again every millisecond instead of being woken per value, so a burst of a
// million lines costs about a thousand wake-ups a second, not a million. The queue holds at
// most `capacity` values, and values the sender weighs at most `byte_capacity` bytes (a value
// heavier than that alone still goes): a sender on another thread then waits for the receiver
// to take them, so a flood slows its reader instead of growing without bound. A send from the
// receiver's own thread never waits (it would wait for itself).

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qc::process {

template <class T>
class BatchReceiver;

// The sending end; copies are shared by every sending thread.
template <class T>
class BatchSender {
 public:
  // False once the receiver is gone: the value is dropped. `bytes`: what the value weighs.
  bool send(T value, std::size_t bytes = 0) {
    std::unique_lock lock(mu_);
    auto full = [&] {
      return queue_.size() >= capacity_ || (!queue_.empty() && queued_bytes_ + bytes > byte_capacity_);
    };
    if (receiver_ && full() && QThread::currentThread() != receiver_->thread())
      room_.wait(lock, [&] { return !receiver_ || !full(); });
    if (!receiver_) return false;
    queue_.push_back(std::move(value));
    queued_bytes_ += bytes;
    if (!wake_pending_) {
      wake_pending_ = true;
      // Posted under the lock: the receiver clears `receiver_` under it before it dies.
      QMetaObject::invokeMethod(
          receiver_,
          [weak = weak_self_] {
            if (auto self = weak.lock()) self->drain();
          },
          Qt::QueuedConnection);
    }
    return true;
  }
  bool closed() const {
    std::lock_guard lock(mu_);
    return receiver_ == nullptr;
  }

 private:
  friend class BatchReceiver<T>;
  // On the receiver's thread.
  void drain() {
    std::vector<T> batch;
    BatchReceiver<T>* receiver;
    {
      std::lock_guard lock(mu_);
      batch.swap(queue_);
      queued_bytes_ = 0;
      queue_.reserve(std::min(batch.size(), capacity_));
      room_.notify_all();
      receiver = receiver_;
      // After a non-empty batch the wake-up stays armed: a timer looks again shortly, and only
      // an empty look lets the next send wake the receiver at once.
      wake_pending_ = !batch.empty() && receiver;
      if (wake_pending_) {
        QTimer::singleShot(std::chrono::milliseconds(1), receiver, [weak = weak_self_] {
          if (auto self = weak.lock()) self->drain();
        });
      }
    }
    if (receiver && !batch.empty()) receiver->deliver(std::move(batch));
  }
  void close() {
    std::lock_guard lock(mu_);
    receiver_ = nullptr;
    queue_.clear();
    queued_bytes_ = 0;
    room_.notify_all();
  }

  mutable std::mutex mu_;
  std::condition_variable room_;
  BatchReceiver<T>* receiver_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t byte_capacity_ = SIZE_MAX;
  std::size_t queued_bytes_ = 0;
  std::weak_ptr<BatchSender> weak_self_;
  std::vector<T> queue_;
  bool wake_pending_ = false;
};

// The receiving end: lives on the thread that handles the batches (the UI thread) and calls
// `handler` there with every value sent since the last batch, in order.
template <class T>
class BatchReceiver : public QObject {
 public:
  using Handler = std::function<void(std::vector<T>&& batch)>;
  // Enough for a millisecond's burst of lines; a flood beyond it waits for the receiver.
  static constexpr std::size_t kDefaultCapacity = 8192;

  explicit BatchReceiver(Handler handler, QObject* parent = nullptr, std::size_t capacity = kDefaultCapacity,
                         std::size_t byte_capacity = SIZE_MAX)
      : QObject(parent), handler_(std::move(handler)), sender_(std::make_shared<BatchSender<T>>()) {
    sender_->receiver_ = this;
    sender_->capacity_ = capacity == 0 ? 1 : capacity;
    sender_->byte_capacity_ = byte_capacity;
    sender_->weak_self_ = sender_;
  }
  ~BatchReceiver() override { sender_->close(); }

  std::shared_ptr<BatchSender<T>> sender() const { return sender_; }
  // Stops delivery; later sends fail.
  void close() { sender_->close(); }

 private:
  friend class BatchSender<T>;
  void deliver(std::vector<T>&& batch) {
    if (handler_) handler_(std::move(batch));
  }

  Handler handler_;
  std::shared_ptr<BatchSender<T>> sender_;
};

}  // namespace qc::process
