#pragma once
// The link key is compared so that the time taken depends only on the length.

#include <string_view>

namespace qc::remote {

bool same_link_key(std::string_view a, std::string_view b);

}  // namespace qc::remote
