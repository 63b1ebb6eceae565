#include "ui/changes/change_tree.h"

namespace qc::transcript {

ChangeTree build_change_tree(const std::vector<FileChange>& files) {
  ChangeTree root;
  for (const auto& f : files) {
    ChangeTree* node = &root;
    std::size_t at = 0;
    for (auto slash = f.path.find('/'); slash != std::string::npos; slash = f.path.find('/', at)) {
      node = &node->children[f.path.substr(at, slash - at)];
      at = slash + 1;
    }
    node->files.push_back(f);
  }
  return root;
}

std::pair<std::uint64_t, std::uint64_t> folder_totals(const ChangeTree& node) {
  std::uint64_t added = 0, removed = 0;
  for (const auto& f : node.files) {
    added += f.added.value_or(0);
    removed += f.removed.value_or(0);
  }
  for (const auto& [name, child] : node.children) {
    auto [a, r] = folder_totals(child);
    added += a;
    removed += r;
  }
  return {added, removed};
}

namespace {

void flatten(const ChangeTree& node, int depth, const std::string& prefix, const FolderOpen& open,
             std::vector<ChangeRow>& out) {
  for (const auto& [name, first] : node.children) {
    std::string display = name;
    const ChangeTree* folder = &first;
    while (folder->files.empty() && folder->children.size() == 1) {
      display += "/" + folder->children.begin()->first;
      folder = &folder->children.begin()->second;
    }
    ChangeRow row;
    row.kind = ChangeRow::Kind::Folder;
    row.name = display;
    row.key = prefix.empty() ? display : prefix + "/" + display;
    row.depth = depth;
    row.expanded = open && open(row.key);
    auto [added, removed] = folder_totals(*folder);
    row.added = added;
    row.removed = removed;
    const bool expanded = row.expanded;
    std::string key = row.key;
    out.push_back(std::move(row));
    if (expanded) flatten(*folder, depth + 1, key, open, out);
  }
  for (const auto& f : node.files) {
    ChangeRow row;
    row.kind = ChangeRow::Kind::File;
    const auto slash = f.path.rfind('/');
    row.name = slash == std::string::npos ? f.path : f.path.substr(slash + 1);
    row.key = f.path;
    row.depth = depth;
    row.added = f.added;
    row.removed = f.removed;
    out.push_back(std::move(row));
  }
}

}  // namespace

std::vector<ChangeRow> flatten_change_tree(const ChangeTree& root, const FolderOpen& open) {
  std::vector<ChangeRow> out;
  flatten(root, 0, {}, open, out);
  return out;
}

std::set<std::string> collect_folder_keys(const ChangeTree& root) {
  std::set<std::string> keys;
  for (const auto& row : flatten_change_tree(root, [](const std::string&) { return true; }))
    if (row.kind == ChangeRow::Kind::Folder) keys.insert(row.key);
  return keys;
}

}  // namespace qc::transcript
