#include "records/turn_changes.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kFileFields[] = {
    {"path", Need::required}, {"added", Need::optional}, {"removed", Need::optional}};
constexpr records::Field kTurnFields[] = {
    {"base", Need::required}, {"head", Need::required}, {"files", Need::required, &records::file_change_shape, true}};
// A (turn_end index, changes) pair: an array, never an object, so its keys are never matched.
constexpr records::Field kEntryFields[] = {{"", Need::required}, {"", Need::required, &records::turn_changes_shape}};
constexpr std::string_view kTurnChangesPair = "a tuple of size 2";
}  // namespace

constexpr records::Shape records::file_change_shape{"struct FileChange", kFileFields};
constexpr records::Shape records::turn_changes_shape{"struct TurnChanges", kTurnFields};
constexpr records::Shape records::turn_changes_entry_shape{"a tuple of size 2", kEntryFields};

void FileChange::serialize(std::string& out) const {
  using namespace records;
  out += '{';
  key(out, "path");
  put(out, path);
  key(out, "added");
  put(out, added);
  key(out, "removed");
  put(out, removed);
  out += '}';
}

void TurnChanges::serialize(std::string& out) const {
  using namespace records;
  out += '{';
  key(out, "base");
  put(out, base);
  key(out, "head");
  put(out, head);
  key(out, "files");
  out += '[';
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i) out += ',';
    files[i].serialize(out);
  }
  out += "]}";
}

void serialize_turn_changes(std::string& out, const std::vector<TurnChangesEntry>& entries) {
  out += '[';
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    out += '[';
    records::put(out, entries[i].first);
    out += ',';
    entries[i].second.serialize(out);
    out += ']';
  }
  out += ']';
}

records::Status take(json::Value& v, FileChange& out) {
  using namespace records;
  return read_struct(v, file_change_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.path);
      case 1: return take(f, out.added);
      default: return take(f, out.removed);
    }
  });
}

records::Status take(json::Value& v, TurnChanges& out) {
  using namespace records;
  return read_struct(v, turn_changes_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.base);
      case 1: return take(f, out.head);
      default: return take_list(f, out.files);
    }
  });
}

records::Status take(json::Value& v, TurnChangesEntry& out) {
  using namespace records;
  if (!v.is_array()) return fault(json::invalid_type(v, kTurnChangesPair));
  if (v.size() != 2) return fault(json::invalid_length(v.size(), kTurnChangesPair));
  if (Status s = take(v[0], out.first)) return within(std::move(s), std::size_t{0});
  return within(take(v[1], out.second), std::size_t{1});
}

records::Status take(json::Value& v, std::vector<TurnChangesEntry>& out) { return records::take_list(v, out); }

QC_DEFINE_RECORD_READERS(FileChange, records::file_change_shape)
QC_DEFINE_RECORD_READERS(TurnChanges, records::turn_changes_shape)

}  // namespace qc
