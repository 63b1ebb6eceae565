#pragma once
// A finite double's shortest round-trip digits, shared by the writers and the error texts.

#include <string>

namespace qc::json::detail {

struct FloatDigits {
  bool negative = false;
  std::string digits;  // the significant digits, without the point
  int exponent = 0;    // of the first digit: 1.5 is {"15", 0}, 0.015 is {"15", -2}
};

FloatDigits float_digits(double finite);

// Plain decimal notation, zeros added where the digits end before the point and ".0" where
// there is no fraction: "20.0", "0.00015".
void append_plain(std::string& out, const FloatDigits& f);

}  // namespace qc::json::detail
