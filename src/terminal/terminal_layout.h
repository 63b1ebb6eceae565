#pragma once
// The arrangement of one thread's terminals: their numbers in creation order, the split groups of at
// most four panes, and the active one.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qc::terminal {

enum class SplitDirection : std::uint8_t {
  Horizontal = 0,  // panes side by side
  Vertical = 1,    // panes stacked
};

struct TerminalGroup {
  std::vector<std::uint32_t> members;  // in the order shown
  SplitDirection split = SplitDirection::Horizontal;
  friend bool operator==(const TerminalGroup&, const TerminalGroup&) = default;
};

class TerminalLayout {
 public:
  static constexpr std::size_t kMaxPanes = 4;

  const std::vector<std::uint32_t>& terminals() const { return terminals_; }
  const std::vector<TerminalGroup>& groups() const { return groups_; }
  std::optional<std::uint32_t> active() const { return active_; }

  // The smallest positive number not in use.
  std::uint32_t next_free_number() const;
  // A new terminal in a group of its own, made active.
  std::uint32_t new_group();
  const TerminalGroup* active_group() const;
  // A new pane right after the active one; (false, 0) when the active group is full.
  std::pair<bool, std::uint32_t> split(SplitDirection direction);
  void remove(std::uint32_t number);
  void select(std::uint32_t number);

 private:
  std::vector<std::uint32_t> terminals_;
  std::vector<TerminalGroup> groups_;
  std::optional<std::uint32_t> active_;
};

}  // namespace qc::terminal
