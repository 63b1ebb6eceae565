#pragma once
// Internal to the JSON layer (and its tests): the two readers behind json::read.

#include <optional>
#include <string_view>

#include "json/json.h"

namespace qc::json {

inline bool has_byte_order_mark(std::string_view text) {
  return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
         static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

// The reader that knows every rule and places every fault; slow, but the reference.
ReadResult read_strict(std::string_view text, const ReadOptions& options);

// The value when simdjson accepts the text and it breaks none of the rules; none whenever the
// strict reader has to decide (any fault, a repeated key, a depth beyond the limit, a number
// simdjson does not keep as we do), so that the two never disagree.
std::optional<Value> read_fast(std::string_view text, const ReadOptions& options);
// The same; `released` is set when options.release_text was called, after which the strict
// reader may not read the text either.
std::optional<Value> read_fast(std::string_view text, const ReadOptions& options, bool& released);

}  // namespace qc::json
