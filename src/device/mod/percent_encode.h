#pragma once
// Device ids in the hub's addresses.

#include <string>
#include <string_view>

namespace qc::device {

// Every byte but A-Z a-z 0-9 - . _ ~ as "%" and two upper-case hexadecimal digits.
std::string percent_encode(std::string_view text);

}  // namespace qc::device
