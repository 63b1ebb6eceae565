#include "records/thread_file_store.h"

#include "store/thread_files.h"

namespace qc {

namespace {
static_assert(json::read_padding <= thread_text_spare, "thread texts are read in place");

json::Error parse_into(std::string_view text, SavedThread& out) {
  auto result = SavedThread::parse_padded(text);
  if (!result) return std::move(result.error);
  out = std::move(*result.value);
  return std::nullopt;
}
}  // namespace

std::vector<SavedThread> load_thread_records(const ParallelFor& parallel) {
  return list_thread_records<SavedThread>(
      parse_into, [](const SavedThread& t) { return t.id; }, parallel);
}

std::optional<SavedThread> read_thread_record(const std::filesystem::path& path) {
  std::optional<SavedThread> record;
  read_thread_file(path, [&](std::string_view text) -> ThreadParse {
    SavedThread t;
    if (auto error = parse_into(text, t)) return {std::nullopt, std::move(*error)};
    std::string id = t.id;
    record = std::move(t);
    return {std::move(id), {}};
  });
  return record;
}

void save_thread_record(const SavedThread& record, std::uint64_t version) {
  save_thread_record(
      record, record.id,
      [](const SavedThread& t, std::string& out) -> json::Error {
        out.reserve(128);
        return t.serialize(out);
      },
      version);
}

}  // namespace qc
