#include "workspace/saved_workspace.h"

#include <cstring>
#include <optional>

#include "mcp/tool_catalogue.h"
#include "workspace/delegation_links.h"

namespace qc {

std::uint64_t content_hash(std::string_view bytes) {
  // A word at a time: the writer hashes every thread it might save, the reader every file.
  constexpr std::uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full;
  auto rotl = [](std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); };
  auto mix = [&](std::uint64_t h, std::uint64_t word) { return rotl(h ^ rotl(word * k2, 31) * k1, 27) * k1 + k2; };
  std::uint64_t h = mix(1469598103934665603ull, bytes.size());
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = mix(h, word);
  }
  std::uint64_t tail = 0;
  if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  h = mix(h, tail ^ (std::uint64_t(bytes.size() - i) << 56));
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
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
                                  for (auto& item : thread.record.items)
                                    thread.items.push_back(restore_item(std::move(item), false));
                                  for (std::size_t i = 0; i < thread.items.size(); ++i) {
                                    const auto* tool = thread.items[i].as<item::Tool>();
                                    if (!tool || !tool->result ||
                                        mcp::delegation_tool_by_name(tool->name) != "delegate_task")
                                      continue;
                                    if (auto child = child_thread_id_in_result(*tool->result))
                                      thread.delegations.emplace_back(i, std::move(*child));
                                  }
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
