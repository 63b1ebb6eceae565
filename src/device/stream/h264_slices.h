#pragma once
// What an access unit's slice headers say, read without decoding: OpenH264 (2.3) decodes B slices
// into wrong pictures without reporting an error, so such units are refused before it sees them.

#include <string_view>

namespace qc::device {

// Whether Annex-B data holds a coded slice (NAL type 1 or 5) whose slice_type is B (1 or 6).
bool contains_b_slice(std::string_view annex_b);

}  // namespace qc::device
