#pragma once
// Whether bytes are UTF-8, checked by simdjson many bytes at a time: a whole file before it is read.

#include <string_view>

namespace qc::json {

bool is_valid_utf8(std::string_view bytes);

}  // namespace qc::json
