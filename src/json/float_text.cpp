#include "json/float_text.h"

#include <charconv>
#include <string_view>

namespace qc::json::detail {

FloatDigits float_digits(double finite) {
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, finite, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  FloatDigits f;
  if (!sci.empty() && sci.front() == '-') {
    f.negative = true;
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  f.digits.reserve(20);
  for (char c : sci.substr(0, e))
    if (c != '.') f.digits += c;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), f.exponent);
  return f;
}

void append_plain(std::string& out, const FloatDigits& f) {
  const int decpt = f.exponent + 1;
  const int len = static_cast<int>(f.digits.size());
  if (f.negative) out += '-';
  if (decpt <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-decpt), '0');
    out += f.digits;
  } else if (decpt >= len) {
    out += f.digits;
    out.append(static_cast<std::size_t>(decpt - len), '0');
    out += ".0";
  } else {
    out.append(f.digits, 0, static_cast<std::size_t>(decpt));
    out += '.';
    out.append(f.digits, static_cast<std::size_t>(decpt));
  }
}

}  // namespace qc::json::detail
