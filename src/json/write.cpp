// The writers. nlohmann's dump is close but not exact (its float form and indentation of empty
// containers differ from what the files hold), so the text is produced here, in the form
// Python's json module writes with ensure_ascii=False.
#include "json/float_text.h"
#include "json/json.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qc::json {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

template <class Int>
void append_int(std::string& out, Int v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

class Writer {
 public:
  Writer(std::string& out, bool indented) : out_(out), indented_(indented) {}

  void value(const Value& v, std::size_t depth) {
    switch (v.type()) {
      case Value::value_t::object: {
        const auto& members = v.get_ref<const Value::object_t&>();
        if (members.empty()) {
          out_ += "{}";
          return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, member] : members) {
          if (!first) out_ += ',';
          first = false;
          newline(depth + 1);
          append_string(out_, key);
          out_ += indented_ ? ": " : ":";
          value(member, depth + 1);
        }
        newline(depth);
        out_ += '}';
        return;
      }
      case Value::value_t::array: {
        const auto& items = v.get_ref<const Value::array_t&>();
        if (items.empty()) {
          out_ += "[]";
          return;
        }
        out_ += '[';
        bool first = true;
        for (const auto& item : items) {
          if (!first) out_ += ',';
          first = false;
          newline(depth + 1);
          value(item, depth + 1);
        }
        newline(depth);
        out_ += ']';
        return;
      }
      case Value::value_t::string: append_string(out_, v.get_ref<const std::string&>()); return;
      case Value::value_t::boolean: out_ += v.get<bool>() ? "true" : "false"; return;
      case Value::value_t::number_integer: append_int(out_, v.get<std::int64_t>()); return;
      case Value::value_t::number_unsigned: append_int(out_, v.get<std::uint64_t>()); return;
      case Value::value_t::number_float: append_double(out_, v.get<double>()); return;
      case Value::value_t::null:
      case Value::value_t::binary:
      case Value::value_t::discarded:
      default: out_ += "null"; return;
    }
  }

 private:
  void newline(std::size_t depth) {
    if (!indented_) return;
    out_ += '\n';
    out_.append(depth * 2, ' ');
  }

  std::string& out_;
  bool indented_;
};

}  // namespace

namespace {

// append_string without the quotes.
void append_escaped(std::string& out, std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t run = 0;  // start of bytes still to copy as they are
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      std::size_t len = qc::text::utf8_sequence_length(text, i);
      if (len != 0) {
        i += len;
        continue;
      }
      // One mark per bad byte, not per maximal subpart: what the writers have always done.
      out.append(text.data() + run, i - run);
      out += qc::text::kReplacementChar;
      run = ++i;
      continue;
    }
    out.append(text.data() + run, i - run);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += hex_digits[c >> 4];
        out += hex_digits[c & 0xF];
    }
    run = ++i;
  }
  out.append(text.data() + run, n - run);
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void append_string(std::string& out, std::string_view text) {
  out += '"';
  append_escaped(out, text);
  out += '"';
}

bool put_escaped_pieces(std::string_view text, std::size_t piece, const std::function<bool(std::string_view)>& put) {
  std::string escaped;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t cut = std::min(text.size(), at + std::max<std::size_t>(piece, 4));
    // A cut before a byte that continues a character could split a sequence the whole text
    // writes as is. Behind three continuation bytes in a row no valid sequence reaches the cut.
    std::size_t end = cut;
    for (int back = 0; back < 3 && end < text.size() && is_continuation(text[end]); ++back) --end;
    if (end < text.size() && is_continuation(text[end])) end = cut;
    escaped.clear();
    append_escaped(escaped, text.substr(at, end - at));
    if (!put(escaped)) return false;
    at = end;
  }
  return true;
}

void append_double(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Shortest round-trip digits, then laid out as Python's repr does: plain notation while
  // the decimal point falls within 16 digits of the first one, else an exponent.
  const detail::FloatDigits f = detail::float_digits(value);
  const int decpt = f.exponent + 1;
  if (decpt > -4 && decpt <= 16) {
    detail::append_plain(out, f);
    return;
  }
  if (f.negative) out += '-';
  out += f.digits[0];
  if (f.digits.size() > 1) {
    out += '.';
    out.append(f.digits, 1);
  }
  out += 'e';
  out += f.exponent < 0 ? '-' : '+';
  int magnitude = f.exponent < 0 ? -f.exponent : f.exponent;
  if (magnitude < 10) out += '0';
  append_int(out, magnitude);
}

double f32(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

std::string write_indented(const Value& value) {
  std::string out;
  out.reserve(256);
  Writer(out, true).value(value, 0);
  return out;
}

std::string write_compact(const Value& value) {
  std::string out;
  out.reserve(128);
  Writer(out, false).value(value, 0);
  return out;
}

void append_compact(std::string& out, const Value& value) { Writer(out, false).value(value, 0); }

}  // namespace qc::json
