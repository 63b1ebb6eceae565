#pragma once
// A restored thread's items while they are still only in its file: what the lists need of them,
// read at start-up without making the items.

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qc {

struct ItemsSummary {
  std::size_t count = 0;
  bool has_first_message = false;  // a user message with text or attachments
  bool any_turn_end = false;
  bool last_turn_failed = false;  // an error notice after the last user message
  // The delegate_task calls whose results name a child thread (item index, child id).
  std::vector<std::pair<std::size_t, std::string>> delegations;
  bool operator==(const ItemsSummary&) const = default;
};

struct ItemsOnDisk {
  std::filesystem::path file;
  ItemsSummary summary;
  bool operator==(const ItemsOnDisk&) const = default;
};

}  // namespace qc
