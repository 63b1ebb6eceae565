#pragma once
// `json::read` for a thread that reads many middling texts for as long as it lives (an agent's
// output): texts up to `shared_limit` bytes are read with the thread's own parser, kept between
// reads, instead of buffers made and given back for each (about 14 bytes per byte of text).

#include <cstddef>
#include <string_view>

#include "json/json.h"

namespace qc::json {

ReadResult read_keeping_parser(std::string_view text, const ReadOptions& options, std::size_t shared_limit);

}  // namespace qc::json
