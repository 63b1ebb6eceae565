#pragma once
// The editors (and the file manager) a thread's folder can be opened in: the built-in table, what
// of it is installed, and which one the user prefers.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qc {

struct EditorRow {
  std::string label;
  std::vector<std::string> programs;  // looked up on PATH
};
const std::vector<EditorRow>& editor_table();

struct DetectedEditor {
  std::string label;
  std::filesystem::path program;
  bool operator==(const DetectedEditor&) const = default;
};

using ProgramFinder = std::function<std::optional<std::filesystem::path>(const std::vector<std::string>&)>;
// The installed rows, in table order.
std::vector<DetectedEditor> detect_editors(const std::vector<EditorRow>& table, const ProgramFinder& find);

// The position of the editor the `editor` setting names; 0 when it names none that is installed.
std::size_t preferred_editor_index(const std::vector<DetectedEditor>& editors, const std::optional<std::string>& setting);

}  // namespace qc
