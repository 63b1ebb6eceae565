#include "workspace/thread_heads.h"

#include <simdjson.h>

#include <algorithm>
#include <vector>

#include "json/json.h"
#include "store/atomic_file.h"
#include "store/dirs.h"
#include "store/read_file.h"

namespace qc {

namespace {

namespace od = simdjson::ondemand;

void append_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

std::optional<FileStamp> read_stamp(od::object& entry) {
  od::array array;
  if (entry["stamp"].get_array().get(array)) return std::nullopt;
  FileStamp stamp;
  std::size_t n = 0;
  for (auto element : array) {
    bool failed = true;
    switch (n++) {
      case 0: failed = element.get_uint64().get(stamp.size) != simdjson::SUCCESS; break;
      case 1: failed = element.get_int64().get(stamp.mtime_ns) != simdjson::SUCCESS; break;
      case 2: failed = element.get_int64().get(stamp.ctime_ns) != simdjson::SUCCESS; break;
      case 3: failed = element.get_uint64().get(stamp.inode) != simdjson::SUCCESS; break;
      case 4: failed = element.get_uint64().get(stamp.device) != simdjson::SUCCESS; break;
      default: break;
    }
    if (failed) return std::nullopt;
  }
  if (n != 5) return std::nullopt;
  return stamp;
}

// `line` is followed by at least SIMDJSON_PADDING readable bytes.
std::optional<ThreadHead> read_head(std::string_view line) {
  // A parser per thread: heads are read on several at once.
  thread_local od::parser parser;
  od::document doc;
  od::object entry;
  if (parser.iterate(line.data(), line.size(), line.size() + simdjson::SIMDJSON_PADDING).get(doc) ||
      doc.get_object().get(entry))
    return std::nullopt;
  ThreadHead out;
  std::uint64_t count = 0;
  if (entry["count"].get_uint64().get(count) || entry["has_first_message"].get_bool().get(out.items.has_first_message) ||
      entry["any_turn_end"].get_bool().get(out.items.any_turn_end) ||
      entry["last_turn_failed"].get_bool().get(out.items.last_turn_failed))
    return std::nullopt;
  out.items.count = std::size_t(count);
  od::array delegations;
  if (entry["delegations"].get_array().get(delegations)) return std::nullopt;
  for (auto element : delegations) {
    od::array pair;
    std::uint64_t index = 0;
    std::string_view child;
    if (element.get_array().get(pair)) return std::nullopt;
    std::size_t n = 0;
    for (auto part : pair) {
      if (n == 0 ? part.get_uint64().get(index) != simdjson::SUCCESS
                 : n != 1 || part.get_string().get(child) != simdjson::SUCCESS)
        return std::nullopt;
      ++n;
    }
    if (n != 2) return std::nullopt;
    out.items.delegations.emplace_back(std::size_t(index), std::string(child));
  }
  // The record is the last member: its text runs to the line's closing brace, and the record's
  // own reader takes it, in place (the padding follows).
  od::value record;
  if (entry["record"].get(record)) return std::nullopt;
  const std::string_view token = record.raw_json_token();
  if (token.data() < line.data()) return std::nullopt;
  const std::size_t from = std::size_t(token.data() - line.data());
  if (from >= line.size() || line.back() != '}') return std::nullopt;
  static_assert(json::read_padding <= simdjson::SIMDJSON_PADDING);
  auto parsed = SavedThread::parse_padded(line.substr(from, line.size() - 1 - from));
  if (!parsed || !parsed.value->items.empty()) return std::nullopt;
  out.record = std::move(*parsed.value);
  return out;
}

}  // namespace

std::optional<std::filesystem::path> ThreadHeads::file() {
  auto dir = data_dir();
  if (!dir) return std::nullopt;
  return *dir / "thread-heads.json";
}

ThreadHeads ThreadHeads::load() {
  auto path = file();
  if (!path) return {};
  const std::optional<FileStamp> before = file_stamp(*path);
  if (!before) return {};
  auto text = read_whole_file(*path, simdjson::SIMDJSON_PADDING);
  if (!text || file_stamp(*path) != before) return {};
  return from_padded_text(std::make_shared<const std::string>(std::move(*text)), *before);
}

ThreadHeads ThreadHeads::from_text(std::string_view text, const FileStamp& own) {
  auto padded = std::make_shared<std::string>();
  padded->reserve(text.size() + simdjson::SIMDJSON_PADDING);
  padded->assign(text);
  return from_padded_text(std::move(padded), own);
}

ThreadHeads ThreadHeads::from_padded_text(std::shared_ptr<const std::string> whole, const FileStamp& own) {
  const std::string_view text = *whole;
  const std::string version_line = "{\"version\":" + std::to_string(kVersion) + "}\n";
  if (text.substr(0, version_line.size()) != version_line) return {};
  // Each line is read in place: the lines after it, or the padding, follow it.
  od::parser parser;
  ThreadHeads heads;
  std::size_t at = version_line.size();
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // a cut last line
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    od::document doc;
    od::object entry;
    std::string_view name;
    if (parser.iterate(line.data(), line.size(), text.size() - std::size_t(line.data() - text.data()) +
                                                     simdjson::SIMDJSON_PADDING)
            .get(doc) ||
        doc.get_object().get(entry) || entry["file"].get_string().get(name))
      continue;
    const std::optional<FileStamp> stamp = read_stamp(entry);
    if (!stamp) continue;
    // A file changed in the clock tick the cache was written in may still show the stamp
    // taken before that change: such an entry is not trusted.
    if (stamp->mtime_ns >= own.mtime_ns) continue;
    heads.entries_.insert_or_assign(std::string(name), Entry{*stamp, whole, line});
  }
  return heads;
}

std::optional<ThreadHead> ThreadHeads::find(std::string_view name, const FileStamp& stamp) const {
  auto it = entries_.find(std::string(name));
  if (it == entries_.end() || it->second.stamp != stamp) return std::nullopt;
  return read_head(it->second.line);
}

ThreadHeads::Put ThreadHeads::put(const std::string& name, const FileStamp& stamp, const SavedThread& record,
                                  const ItemsSummary& items) {
  std::string head = "\"count\":" + std::to_string(items.count) + ",\"has_first_message\":";
  append_bool(head, items.has_first_message);
  head += ",\"any_turn_end\":";
  append_bool(head, items.any_turn_end);
  head += ",\"last_turn_failed\":";
  append_bool(head, items.last_turn_failed);
  head += ",\"delegations\":[";
  for (std::size_t i = 0; i < items.delegations.size(); ++i) {
    const auto& [index, child] = items.delegations[i];
    if (i > 0) head += ',';
    head += '[' + std::to_string(index) + ',';
    json::append_string(head, child);
    head += ']';
  }
  head += "],\"record\":";
  if (!record.items.empty() || record.serialize(head)) {
    entries_.erase(name);
    return Put::failed;
  }
  head += '}';
  auto old = entries_.find(name);
  const bool same = old != entries_.end() && old->second.line.ends_with(head);
  std::string line = "{\"file\":";
  json::append_string(line, name);
  line += ",\"stamp\":[" + std::to_string(stamp.size) + ',' + std::to_string(stamp.mtime_ns) + ',' +
          std::to_string(stamp.ctime_ns) + ',' + std::to_string(stamp.inode) + ',' + std::to_string(stamp.device) + "],";
  line.reserve(line.size() + head.size() + simdjson::SIMDJSON_PADDING);  // read in place later
  line += head;
  auto text = std::make_shared<const std::string>(std::move(line));
  entries_.insert_or_assign(name, Entry{stamp, text, *text});
  return same ? Put::same_head : Put::new_head;
}

void ThreadHeads::take_entry(const ThreadHeads& from, const std::string& name) {
  if (auto it = from.entries_.find(name); it != from.entries_.end()) entries_.insert_or_assign(name, it->second);
}

void ThreadHeads::erase(const std::string& name) { entries_.erase(name); }

std::string ThreadHeads::to_text() const {
  // In name order, so equal sets give equal bytes.
  std::vector<const std::pair<const std::string, Entry>*> sorted;
  sorted.reserve(entries_.size());
  std::size_t bytes = 32;
  for (const auto& entry : entries_) {
    sorted.push_back(&entry);
    bytes += entry.second.line.size() + 1;
  }
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  std::string text;
  text.reserve(bytes);
  text += "{\"version\":" + std::to_string(kVersion) + "}\n";
  for (const auto* entry : sorted) {
    text += entry->second.line;
    text += '\n';
  }
  return text;
}

bool ThreadHeads::save() const {
  auto path = file();
  if (!path) return false;
  return !file_writer(*path).write(to_text());
}

}  // namespace qc
