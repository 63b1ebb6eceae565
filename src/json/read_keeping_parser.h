#pragma once
// `json::read` for a thread that reads many middling texts for as long as it lives (an agent's
// output): texts up to `shared_limit` bytes are read with the thread's own parser, kept between
// reads, instead of buffers made and given back for each (about 14 bytes per byte of text).

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "json/json.h"

namespace simdjson::dom {
class element;
}

namespace qc::json {

// The size up to which json::read itself keeps a parser per thread.
inline constexpr std::size_t shared_parser_limit = 16 << 10;

ReadResult read_keeping_parser(std::string_view text, const ReadOptions& options, std::size_t shared_limit);

// Offered simdjson's document of a text that json::read would read as a Value; true when it
// kept what it needs, and then no Value is built. Valid only during the call.
using TakeDocument = std::function<bool(const simdjson::dom::element& root)>;

// read_keeping_parser, with the document offered to `take` first: `taken` and no value when it
// took it, else the read as read_keeping_parser gives it.
ReadResult read_or_take(std::string_view text, const ReadOptions& options, std::size_t shared_limit,
                        const TakeDocument& take, bool& taken);

// The Value json::read builds for an element of a document offered to a TakeDocument, so that
// a taker can leave a part of it to the readers of values. None only when memory runs out.
std::optional<Value> document_value(const simdjson::dom::element& element);

}  // namespace qc::json
