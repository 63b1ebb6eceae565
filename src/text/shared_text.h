#pragma once
// A text whose copies share their bytes. A copy of a growing text (a streaming reply handed to
// the saver) copies none of them and stays valid while the original grows: appending to the copy
// that holds the most bytes writes past what every other copy sees. Any other change to a shared
// text makes it a text of its own first. A copy may be read on another thread while the text it
// came from keeps growing; each object itself belongs to one thread at a time, like a string.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qc::text {

class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(std::string_view text);  // NOLINT: a text stands for a string wherever one did
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  // Takes the string's bytes without copying them.
  SharedText(std::string&& text);
  SharedText(const SharedText& other) noexcept;
  SharedText(SharedText&& other) noexcept : buffer_(other.buffer_), size_(other.size_) {
    other.buffer_ = nullptr;
    other.size_ = 0;
  }
  SharedText& operator=(const SharedText& other) noexcept;
  SharedText& operator=(SharedText&& other) noexcept;
  SharedText& operator=(std::string_view text) { return *this = SharedText(text); }
  SharedText& operator=(const char* text) { return *this = SharedText(text); }
  SharedText& operator=(const std::string& text) { return *this = SharedText(text); }
  SharedText& operator=(std::string&& text) { return *this = SharedText(std::move(text)); }
  ~SharedText() { release(); }

  const char* data() const noexcept;
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::string_view view() const noexcept { return {data(), size_}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size_; }
  char back() const noexcept { return data()[size_ - 1]; }

  void append(std::string_view more);
  SharedText& operator+=(std::string_view more) {
    append(more);
    return *this;
  }
  void clear() noexcept {
    release();
    size_ = 0;
  }
  // Whether the two hold the same bytes in memory (not merely equal ones).
  bool shares_bytes_with(const SharedText& other) const noexcept { return buffer_ && buffer_ == other.buffer_; }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) noexcept { return a.view() == b; }

 private:
  struct Buffer;
  void release() noexcept;
  Buffer* buffer_ = nullptr;
  std::size_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const SharedText& text);

}  // namespace qc::text
