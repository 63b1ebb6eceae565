#pragma once
// Compact writing of the thread records into one growing buffer: keys in declaration order, no
// white space, absent optionals as null. Every record writer uses these so that the same record
// always gives the same bytes.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "text/shared_text.h"
#include "text/utf8.h"

namespace qc::records {

inline constexpr std::string_view kInvalidPath = "path contains invalid UTF-8 characters";

// `"key":`, preceded by a comma unless it opens its object.
inline void key(std::string& out, std::string_view name) {
  if (!out.empty() && out.back() != '{' && out.back() != '[') out += ',';
  out += '"';
  out += name;  // the records' keys are plain ASCII
  out += "\":";
}

inline void put(std::string& out, std::uint64_t v) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  out.append(digits, end);
}
inline void put(std::string& out, bool v) { out += v ? "true" : "false"; }
inline void put(std::string& out, std::string_view v) { json::append_string(out, v); }
inline void put(std::string& out, const std::string& v) { json::append_string(out, v); }
inline void put(std::string& out, const json::Value& v) { json::append_compact(out, v); }

// The reader takes records nested this deep in all.
inline constexpr int kRecordDepth = 127;
bool nests_deeper_than(const json::Value& v, int levels);
// A value from outside (an agent's tool input) inside `around` arrays and objects of the thread's
// record: one nested too deep to read back there is kept as its JSON text instead.
inline void put_value(std::string& out, const json::Value& v, int around) {
  if (nests_deeper_than(v, kRecordDepth - around))
    json::append_string(out, json::write_compact(v));
  else
    json::append_compact(out, v);
}

inline void put(std::string& out, const text::SharedText& v) { json::append_string(out, v.view()); }

// A long text left out of a record's bytes: its place holds `""`, and `at` is the offset between
// those quotes, where a writer streams the text in (json::put_escaped_pieces). The bytes with
// the texts put back are exactly the ones written without splices.
struct TextSplice {
  std::size_t at = 0;
  text::SharedText text;
};
using TextSplices = std::vector<TextSplice>;
// Shorter texts are written in place.
inline constexpr std::size_t kSplicedTextBytes = 64 * 1024;
inline void put(std::string& out, const text::SharedText& v, TextSplices* splices) {
  if (!splices || v.size() < kSplicedTextBytes) return put(out, v);
  out += "\"\"";
  splices->push_back({out.size() - 1, v});
}

template <class T>
void put(std::string& out, const std::optional<T>& v) {
  if (v)
    put(out, *v);
  else
    out += "null";
}

// `"name":value` for a member that is left out while it has no value.
template <class T>
void put_present(std::string& out, std::string_view name, const std::optional<T>& v) {
  if (!v) return;
  key(out, name);
  put(out, *v);
}

// A path as a JSON string; false (nothing written) when its bytes are not UTF-8.
[[nodiscard]] inline bool put_path(std::string& out, const std::filesystem::path& p) {
  if (!qc::text::is_valid_utf8(p.native())) return false;
  json::append_string(out, p.native());
  return true;
}

}  // namespace qc::records
