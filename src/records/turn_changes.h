#pragma once
// Which files one turn changed, with the lines added and removed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/record_types.h"

namespace qc {

struct FileChange {
  std::string path;                    // relative to the repository's top folder, as git prints it
  std::optional<std::uint64_t> added;  // none for binary files
  std::optional<std::uint64_t> removed;

  bool operator==(const FileChange&) const = default;

  void serialize(std::string& out) const;
  QC_RECORD_READERS(FileChange)
};

struct TurnChanges {
  std::string base;  // git tree id at the start of the turn
  std::string head;  // git tree id at its end
  std::vector<FileChange> files;

  bool operator==(const TurnChanges&) const = default;

  void serialize(std::string& out) const;
  QC_RECORD_READERS(TurnChanges)
};

// One element of a thread's `turn_changes`: the index of the turn's `turn_end` item and its
// changes, written as a two-element array.
using TurnChangesEntry = std::pair<std::uint64_t, TurnChanges>;

namespace records {
extern const Shape file_change_shape;
extern const Shape turn_changes_shape;
extern const Shape turn_changes_entry_shape;
}  // namespace records

void serialize_turn_changes(std::string& out, const std::vector<TurnChangesEntry>& entries);
records::Status take(json::Value& v, FileChange& out);
records::Status take(json::Value& v, TurnChanges& out);
records::Status take(json::Value& v, TurnChangesEntry& out);
records::Status take(json::Value& v, std::vector<TurnChangesEntry>& out);

}  // namespace qc
