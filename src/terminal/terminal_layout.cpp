#include "terminal/terminal_layout.h"

#include <algorithm>

namespace qc::terminal {

std::uint32_t TerminalLayout::next_free_number() const {
  std::uint32_t n = 1;
  while (std::find(terminals_.begin(), terminals_.end(), n) != terminals_.end()) ++n;
  return n;
}

std::uint32_t TerminalLayout::new_group() {
  const std::uint32_t n = next_free_number();
  terminals_.push_back(n);
  groups_.push_back(TerminalGroup{{n}, SplitDirection::Horizontal});
  active_ = n;
  return n;
}

const TerminalGroup* TerminalLayout::active_group() const {
  if (!active_) return nullptr;
  for (const auto& g : groups_)
    if (std::find(g.members.begin(), g.members.end(), *active_) != g.members.end()) return &g;
  return nullptr;
}

std::pair<bool, std::uint32_t> TerminalLayout::split(SplitDirection direction) {
  if (!active_) return {true, new_group()};
  auto group = std::find_if(groups_.begin(), groups_.end(), [&](const TerminalGroup& g) {
    return std::find(g.members.begin(), g.members.end(), *active_) != g.members.end();
  });
  if (group == groups_.end() || group->members.size() >= kMaxPanes) return {false, 0};
  const std::uint32_t n = next_free_number();
  auto at = std::find(group->members.begin(), group->members.end(), *active_);
  group->members.insert(at + 1, n);
  group->split = direction;
  terminals_.push_back(n);
  active_ = n;
  return {true, n};
}

void TerminalLayout::remove(std::uint32_t number) {
  auto it = std::find(terminals_.begin(), terminals_.end(), number);
  if (it == terminals_.end()) return;
  const auto index = static_cast<std::size_t>(it - terminals_.begin());
  terminals_.erase(it);
  for (auto& g : groups_) std::erase(g.members, number);
  std::erase_if(groups_, [](const TerminalGroup& g) { return g.members.empty(); });
  if (active_ == number) {
    if (terminals_.empty())
      active_.reset();
    else
      active_ = terminals_[std::min(index, terminals_.size() - 1)];
  }
}

void TerminalLayout::select(std::uint32_t number) {
  if (std::find(terminals_.begin(), terminals_.end(), number) != terminals_.end()) active_ = number;
}

}  // namespace qc::terminal
