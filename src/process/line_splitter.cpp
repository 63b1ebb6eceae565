#include "process/line_splitter.h"

#include <cstring>

#include "text/utf8.h"

namespace qc::process {

bool LineSplitter::deliver(std::string&& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!on_line_(text::sanitize_utf8(std::move(line)))) stopped_ = true;
  return !stopped_;
}

bool LineSplitter::end_overlong() {
  const std::size_t bytes = skipped_;
  skipping_ = false;
  skipped_ = 0;
  if (on_overlong_ && !on_overlong_(bytes)) stopped_ = true;
  return !stopped_;
}

bool LineSplitter::feed(const char* data, std::size_t size) {
  if (stopped_) return false;
  const char* p = data;
  const char* end = data + size;
  while (p < end) {
    const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const std::size_t part = static_cast<std::size_t>((nl ? nl : end) - p);
    if (!skipping_ && pending_.size() + part > max_line_) {
      // Too long to hold: skip the rest of it and only tell its length.
      skipping_ = true;
      skipped_ = pending_.size();
      std::string().swap(pending_);
    }
    if (skipping_) {
      skipped_ += part;
      if (!nl) break;
      if (!end_overlong()) return false;
      p = nl + 1;
      continue;
    }
    if (!nl) {
      pending_.append(p, end);
      break;
    }
    std::string line;
    // Room after the line for a reader that looks a few bytes ahead (JSON is read in place then).
    if (pending_.empty()) {
      line.reserve(part + kLineSlack);
      line.assign(p, nl);
    } else {
      pending_.reserve(pending_.size() + part + kLineSlack);
      pending_.append(p, nl);
      line.swap(pending_);
    }
    if (!deliver(std::move(line))) return false;
    p = nl + 1;
  }
  return true;
}

bool LineSplitter::finish() {
  if (stopped_) return false;
  if (skipping_) return end_overlong();
  if (pending_.empty()) return true;
  std::string line;
  line.swap(pending_);
  return deliver(std::move(line));
}

}  // namespace qc::process
