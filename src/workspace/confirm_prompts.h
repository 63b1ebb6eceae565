#pragma once
// The questions the workspace asks before operations that may lose work: their texts, how a
// text becomes a dialog's title and detail, and the second-press confirmation of settling.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qc {

struct ConfirmMessage {
  std::string title;
  std::optional<std::string> detail;
  bool operator==(const ConfirmMessage&) const = default;
};

// The first line ending in "?" is the title and the other lines the detail; else the text up to
// its first "?"; else "Confirm action" over the text ("This action requires your confirmation."
// for an empty one).
ConfirmMessage confirm_message(std::string_view prompt);

// "Archive 3 threads?" / "Archive 1 thread?"
std::string archive_selection_prompt(std::size_t count);
// "Archive thread "T"?"
std::string archive_thread_prompt(std::string_view title);
// "Unpin thread "T"?\nThis will move the thread out of your pinned section."
std::string unpin_thread_prompt(std::string_view title);
// One thread by its title, several by their count, with what deleting clears.
std::string delete_threads_prompt(std::size_t count, std::string_view first_title);

// A confirmation by a second request within a short window (settling with `confirm_settle`,
// the archive control with `confirm_archive`). Times are monotonic instants handed in.
template <class Key>
class PendingConfirmation {
 public:
  using Clock = std::chrono::steady_clock;

  // Whether a request for `key` at `now` completes the armed one: the same key, fewer than 3
  // whole seconds after it was armed. A completed confirmation is disarmed.
  bool confirm(const Key& key, Clock::time_point now) {
    const bool ok = armed_ && armed_->first == key && whole_seconds(now - armed_->second) < 3;
    if (ok) armed_.reset();
    return ok;
  }
  // Arms for `key`, replacing one armed for another key.
  void arm(Key key, Clock::time_point now) { armed_.emplace(std::move(key), now); }
  void clear() { armed_.reset(); }
  // The tick's disarm: more than 2 whole seconds old. True when it disarmed (redraw).
  bool expire(Clock::time_point now) {
    if (!armed_ || whole_seconds(now - armed_->second) <= 2) return false;
    armed_.reset();
    return true;
  }
  bool armed_for(const Key& key) const { return armed_ && armed_->first == key; }
  bool armed() const { return armed_.has_value(); }

 private:
  static long long whole_seconds(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
  }
  std::optional<std::pair<Key, Clock::time_point>> armed_;
};

}  // namespace qc
