#include "text/shared_text.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>

namespace qc::text {

struct SharedText::Buffer {
  std::atomic<std::size_t> refs{1};
  // Bytes that some copy holds; the ones past it belong to nobody, and the copy that claims
  // them first writes them.
  std::atomic<std::size_t> used{0};
  std::size_t capacity = 0;
  char* bytes = nullptr;  // malloc'd, or the bytes of `taken`
  std::string taken;      // a string whose bytes were taken over

  explicit Buffer(std::size_t room) : capacity(room), bytes(static_cast<char*>(std::malloc(std::max<std::size_t>(room, 1)))) {
    if (!bytes) throw std::bad_alloc();
  }
  explicit Buffer(std::string&& text) : capacity(text.size()), taken(std::move(text)) {
    bytes = taken.data();
    used.store(capacity, std::memory_order_relaxed);
  }
  ~Buffer() {
    if (taken.empty()) std::free(bytes);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Only while no other copy sees the bytes. realloc moves a large block's pages rather than
  // its bytes, so a long text grows without a second copy of itself.
  void grow(std::size_t room, std::size_t keep) {
    if (!taken.empty()) {
      char* fresh = static_cast<char*>(std::malloc(room));
      if (!fresh) throw std::bad_alloc();
      std::memcpy(fresh, bytes, keep);
      std::string().swap(taken);
      bytes = fresh;
    } else {
      char* moved = static_cast<char*>(std::realloc(bytes, room));
      if (!moved) throw std::bad_alloc();
      bytes = moved;
    }
    capacity = room;
  }
};

namespace {

// Room for `need` bytes with space to grow, so that a text appended to a delta at a time is
// copied or moved a logarithmic number of times.
std::size_t room_for(std::size_t need, std::size_t had) { return std::max({need, had * 2, std::size_t{32}}); }

}  // namespace

SharedText::SharedText(std::string_view text) : size_(text.size()) {
  if (text.empty()) return;
  buffer_ = new Buffer(text.size());
  std::memcpy(buffer_->bytes, text.data(), text.size());
  buffer_->used.store(text.size(), std::memory_order_relaxed);
}

SharedText::SharedText(std::string&& text) : size_(text.size()) {
  if (text.empty()) return;
  buffer_ = new Buffer(std::move(text));
}

SharedText::SharedText(const SharedText& other) noexcept : buffer_(other.buffer_), size_(other.size_) {
  if (buffer_) buffer_->refs.fetch_add(1, std::memory_order_relaxed);
}

SharedText& SharedText::operator=(const SharedText& other) noexcept {
  if (this != &other) {
    if (other.buffer_) other.buffer_->refs.fetch_add(1, std::memory_order_relaxed);
    release();
    buffer_ = other.buffer_;
    size_ = other.size_;
  }
  return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
  if (this != &other) {
    release();
    buffer_ = other.buffer_;
    size_ = other.size_;
    other.buffer_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

void SharedText::release() noexcept {
  if (buffer_ && buffer_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete buffer_;
  buffer_ = nullptr;
}

const char* SharedText::data() const noexcept { return buffer_ ? buffer_->bytes : ""; }

void SharedText::append(std::string_view more) {
  if (more.empty()) return;
  if (buffer_ && std::greater_equal<>()(more.data(), buffer_->bytes) &&
      std::less<>()(more.data(), buffer_->bytes + buffer_->capacity)) {
    // A piece of these very bytes, which growing may move.
    const std::string piece(more);
    append(piece);
    return;
  }
  const std::size_t need = size_ + more.size();
  if (buffer_) {
    std::size_t at = size_;
    const bool fits = need <= buffer_->capacity;
    if (fits && buffer_->used.compare_exchange_strong(at, need, std::memory_order_relaxed)) {
      std::memcpy(buffer_->bytes + size_, more.data(), more.size());
      size_ = need;
      return;
    }
    if (buffer_->refs.load(std::memory_order_acquire) == 1) {
      // Nobody else sees these bytes: whatever lies past this text's end is free.
      if (!fits) buffer_->grow(room_for(need, buffer_->capacity), size_);
      buffer_->used.store(need, std::memory_order_relaxed);
      std::memcpy(buffer_->bytes + size_, more.data(), more.size());
      size_ = need;
      return;
    }
  }
  // Shared, and another copy already wrote past this one's end (or there is no room): a text
  // of its own.
  auto* fresh = new Buffer(room_for(need, buffer_ ? buffer_->capacity : 0));
  std::memcpy(fresh->bytes, data(), size_);
  std::memcpy(fresh->bytes + size_, more.data(), more.size());
  fresh->used.store(need, std::memory_order_relaxed);
  release();
  buffer_ = fresh;
  size_ = need;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

}  // namespace qc::text
