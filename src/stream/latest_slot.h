#pragma once
// A one-slot mailbox between a stream thread and its view: the thread puts each new picture in,
// replacing one the view has not taken; the view takes the newest. Only the put into an empty
// slot says so, so the view is woken once per batch.

#include <mutex>
#include <optional>
#include <utility>

namespace qc::stream {

template <class T>
class LatestSlot {
 public:
  // True when the slot was empty.
  bool put(T value) {
    std::optional<T> replaced;
    bool was_empty;
    {
      std::lock_guard lock(mutex_);
      was_empty = !slot_.has_value();
      replaced.swap(slot_);
      slot_ = std::move(value);
    }
    return was_empty;  // the replaced one is released here, outside the lock
  }
  std::optional<T> take() {
    std::optional<T> out;
    std::lock_guard lock(mutex_);
    out.swap(slot_);
    return out;
  }
  void clear() { take(); }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return !slot_.has_value();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> slot_;
};

}  // namespace qc::stream
