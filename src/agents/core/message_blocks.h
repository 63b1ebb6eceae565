#pragma once
// The content blocks of the message an agent is streaming, by their index in the message: the
// transcript item each one became. Closed between messages.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace qc::agents {

class MessageBlocks {
 public:
  // A message starts: no block is known yet.
  void open() { items_.emplace(); }
  void close() { items_.reset(); }
  bool is_open() const { return items_.has_value(); }
  // The block became that item; open the blocks first.
  void set(std::uint64_t block, std::size_t item) { (*items_)[block] = item; }
  std::optional<std::size_t> item(std::uint64_t block) const {
    if (!items_) return std::nullopt;
    auto it = items_->find(block);
    if (it == items_->end()) return std::nullopt;
    return it->second;
  }

 private:
  std::optional<std::unordered_map<std::uint64_t, std::size_t>> items_;
};

}  // namespace qc::agents
