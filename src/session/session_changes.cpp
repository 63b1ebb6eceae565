// The folding of each turn's changes card, kept here so that a card made again shows its folders
// as they were.
#include "session/session.h"

namespace qc {

bool Session::changes_folder_expanded(std::uint64_t turn, const std::string& key) const {
  auto it = changes_folders.find(turn);
  return it != changes_folders.end() && it->second.count(key);
}

void Session::toggle_changes_folder(std::uint64_t turn, const std::string& key) {
  auto& keys = changes_folders[turn];
  if (!keys.erase(key)) keys.insert(key);
  emit changesFoldersChanged(turn);
}

void Session::set_changes_folders(std::uint64_t turn, std::set<std::string> keys) {
  changes_folders[turn] = std::move(keys);
  emit changesFoldersChanged(turn);
}

}  // namespace qc
