#include "workspace/editors.h"

namespace qc {

const std::vector<EditorRow>& editor_table() {
  static const std::vector<EditorRow> table = {
      {"Zed", {"zeditor", "zed"}},     {"VS Rido", {"code"}},   {"Cursor", {"cursor"}},
      {"VSCodium", {"codium"}},        {"Sublime Text", {"subl"}}, {"Kate", {"kate"}},
      {"File manager", {"xdg-open"}},
  };
  return table;
}

std::vector<DetectedEditor> detect_editors(const std::vector<EditorRow>& table, const ProgramFinder& find) {
  std::vector<DetectedEditor> found;
  for (const auto& row : table)
    if (auto program = find(row.programs)) found.push_back({row.label, *program});
  return found;
}

std::size_t preferred_editor_index(const std::vector<DetectedEditor>& editors, const std::optional<std::string>& setting) {
  if (setting)
    for (std::size_t i = 0; i < editors.size(); ++i)
      if (editors[i].label == *setting) return i;
  return 0;
}

}  // namespace qc
