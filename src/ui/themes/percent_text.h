#pragma once
#include <string>

namespace qc::metal {

// Label of a percentage: one decimal below 10 ("2.5%", "3%"), else the shortest form ("42%", "12.5%").
std::string percent_text(float x);

}  // namespace qc::metal
