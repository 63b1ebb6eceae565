#include "workspace/saved_workspace.h"

#include <optional>

namespace qc {

std::uint64_t content_hash(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (std::size_t n = bytes.size(), i = 0; i < 8; ++i) mix(static_cast<unsigned char>(n >> (8 * i)));
  for (char c : bytes) mix(static_cast<unsigned char>(c));
  return h;
}

SavedWorkspace read_saved_workspace(const ParallelFor& parallel) {
  SavedWorkspace saved;
  saved.state = load_app_state();
  std::vector<std::optional<RestoredThread>> read;
  auto kept = list_thread_files([&](std::size_t count) { read.resize(count); },
                                [&](std::size_t index, std::string_view text) -> ThreadParse {
                                  // The store leaves room past the text: read in place.
                                  static_assert(json::read_padding <= thread_text_spare);
                                  auto parsed = SavedThread::parse_padded(text);
                                  if (!parsed) return {std::nullopt, std::move(parsed.error)};
                                  RestoredThread thread;
                                  thread.record = std::move(*parsed.value);
                                  thread.items.reserve(thread.record.items.size() + 1);
                                  for (const auto& item : thread.record.items)
                                    thread.items.push_back(restore_item(item, false));
                                  // The saved form is not needed again: the session keeps its own.
                                  std::vector<SavedItem>().swap(thread.record.items);
                                  thread.file_hash = content_hash(text);
                                  std::string id = thread.record.id;
                                  read[index] = std::move(thread);
                                  return {std::move(id), {}};
                                },
                                parallel);
  saved.threads.reserve(kept.size());
  for (std::size_t index : kept) saved.threads.push_back(std::move(*read[index]));
  return saved;
}

}  // namespace qc
