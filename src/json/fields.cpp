// Error texts and the typed value and record readers shared by every record of the program.
#include "json/field_table.h"
#include "json/float_text.h"
#include "json/json.h"
#include "text/utf8.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qc::json {
namespace {

// A float in plain decimal notation, with ".0" when it has no fraction: "20.0", "0.00015".
std::string plain_float(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  std::string out;
  detail::append_plain(out, detail::float_digits(d));
  return out;
}

// A text between double quotes with its special characters escaped, as error messages show it.
std::string debug_quoted(std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u{";
          if (c >= 0x10) out += hex[c >> 4];
          out += hex[c & 0xF];
          out += '}';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string unexpected(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null: return "unit value";
    case Value::value_t::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Value::value_t::number_integer: return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case Value::value_t::number_unsigned: return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case Value::value_t::number_float: return "floating point `" + plain_float(v.get<double>()) + "`";
    case Value::value_t::string: return "string " + debug_quoted(v.get_ref<const std::string&>());
    case Value::value_t::array: return "sequence";
    case Value::value_t::object: return "map";
    default: return "unit value";
  }
}

std::string invalid_type(const Value& found, std::string_view expected) {
  return "invalid type: " + unexpected(found) + ", expected " + std::string(expected) + position_suffix(found);
}

std::string invalid_value(const Value& found, std::string_view expected) {
  return "invalid value: " + unexpected(found) + ", expected " + std::string(expected) + position_suffix(found);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string duplicate_field(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string unknown_variant(std::string_view found, std::span<const std::string_view> names) {
  std::string out = "unknown variant `" + std::string(found) + "`, ";
  if (names.empty()) return out + "there are no variants";
  out += "expected one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += '`';
    out += names[i];
    out += '`';
  }
  return out;
}

std::string unknown_variant(std::string_view found, std::initializer_list<std::string_view> names) {
  return unknown_variant(found, std::span<const std::string_view>(names.begin(), names.size()));
}

// --- value readers

Error read_value(const Value& v, bool& out) {
  if (!v.is_boolean()) return invalid_type(v, expect::boolean);
  out = v.get<bool>();
  return std::nullopt;
}

Error read_value(const Value& v, std::string& out) {
  if (!v.is_string()) return invalid_type(v, expect::string);
  out = v.get_ref<const std::string&>();
  return std::nullopt;
}

std::optional<Value> path_value(const std::filesystem::path& path, std::string* error) {
  const std::string& text = path.native();
  if (!qc::text::is_valid_utf8(text)) {
    if (error) *error = invalid_path_text;
    return std::nullopt;
  }
  return Value(text);
}

Error read_value(const Value& v, std::filesystem::path& out) {
  if (!v.is_string()) return invalid_type(v, expect::path);
  out = std::filesystem::path(v.get_ref<const std::string&>());
  return std::nullopt;
}

namespace {
template <class U>
Error read_unsigned(const Value& v, U& out, std::string_view expected) {
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    if (n > std::numeric_limits<U>::max()) return invalid_value(v, expected);
    out = static_cast<U>(n);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    // "-0" is read as a signed zero, which is still a valid unsigned value.
    if (v.get<std::int64_t>() == 0) {
      out = 0;
      return std::nullopt;
    }
    return invalid_value(v, expected);  // negative
  }
  return invalid_type(v, expected);
}
}  // namespace

Error read_value(const Value& v, std::uint16_t& out) { return read_unsigned(v, out, expect::u16); }
Error read_value(const Value& v, std::uint32_t& out) { return read_unsigned(v, out, expect::u32); }
Error read_value(const Value& v, std::uint64_t& out) { return read_unsigned(v, out, expect::u64); }

Error read_value(const Value& v, std::int64_t& out) {
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return invalid_value(v, expect::i64);
    out = static_cast<std::int64_t>(n);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return std::nullopt;
  }
  return invalid_type(v, expect::i64);
}

Error read_value(const Value& v, double& out) {
  if (!v.is_number()) return invalid_type(v, expect::f64);
  out = v.get<double>();
  return std::nullopt;
}

Error read_value(const Value& v, float& out) {
  if (!v.is_number()) return invalid_type(v, expect::f32);
  out = static_cast<float>(v.get<double>());
  return std::nullopt;
}

Error read_value(const Value& v, Value& out) {
  out = v;
  return std::nullopt;
}

Error read_variant(const Value& v, std::span<const std::string_view> names, std::size_t& index) {
  const std::string* name = nullptr;
  if (v.is_string()) {
    name = &v.get_ref<const std::string&>();
  } else if (v.is_object()) {
    if (v.size() != 1) return "invalid value: map, expected map with a single key" + position_suffix(v);
    name = &v.begin().key();
  } else {
    return invalid_type(v, expect::enumeration);
  }
  std::size_t found = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == *name) {
      found = i;
      break;
    }
  }
  if (found == names.size()) return unknown_variant(*name, names) + position_suffix(v);
  if (v.is_object() && !v.begin().value().is_null()) return invalid_type(v.begin().value(), "unit variant");
  index = found;
  return std::nullopt;
}

// --- records

ObjectReader::ObjectReader(const Value& value, std::string_view description,
                           std::initializer_list<std::string_view> fields)
    : value_(value), description_(description) {
  init(std::span<const std::string_view>(fields.begin(), fields.size()));
}

ObjectReader::ObjectReader(const Value& value, std::string_view description, std::span<const std::string_view> fields)
    : value_(value), description_(description) {
  init(fields);
}

ObjectReader::ObjectReader(const Value& value, const Shape& shape) : value_(value), description_(shape.description) {
  std::vector<std::string_view> keys;
  keys.reserve(shape.fields.size());
  for (const Field& f : shape.fields) keys.push_back(f.key);
  init(keys);
}

void ObjectReader::init(std::span<const std::string_view> fields) {
  fields_.assign(fields.begin(), fields.end());
  constexpr std::size_t npos = static_cast<std::size_t>(-1);
  member_of_field_.assign(fields_.size(), npos);
  if (value_.is_object()) {
    std::size_t index = 0;
    for (auto it = value_.begin(); it != value_.end(); ++it, ++index) {
      const std::string& key = it.key();
      for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (fields_[f] == key) {
          if (member_of_field_[f] == npos) member_of_field_[f] = index;
          break;
        }
      }
    }
  } else if (value_.is_array()) {
    array_form_ = true;
    if (value_.size() > fields_.size())
      note(fields_.size(), invalid_length(value_.size(), "fewer elements in array") + position_suffix(value_));
  } else {
    note(0, invalid_type(value_, description_));
  }
}

const Value* ObjectReader::locate(std::string_view key, Presence presence) {
  constexpr std::size_t npos = static_cast<std::size_t>(-1);
  if (!value_.is_object() && !value_.is_array()) return nullptr;
  std::size_t f = 0;
  while (f < fields_.size() && fields_[f] != key) ++f;
  if (array_form_) {
    if (f < value_.size()) {
      current_rank_ = f;
      return &value_[f];
    }
    if (presence != Presence::defaulted && f < fields_.size()) {
      const std::size_t n = fields_.size();
      note(value_.size(), invalid_length(value_.size(), description_ + " with " + std::to_string(n) +
                                                            (n == 1 ? " element" : " elements")) +
                              position_suffix(value_));
    }
    return nullptr;
  }
  std::size_t member = f < fields_.size() ? member_of_field_[f] : npos;
  if (member == npos && f == fields_.size()) {  // a key outside the declared list
    std::size_t index = 0;
    for (auto it = value_.begin(); it != value_.end(); ++it, ++index)
      if (it.key() == key) {
        member = index;
        break;
      }
  }
  if (member != npos) {
    current_rank_ = member;
    return &(value_.get_ref<const Value::object_t&>().begin() + static_cast<std::ptrdiff_t>(member))->second;
  }
  if (presence == Presence::required) note(value_.size() + f, missing_field(key) + position_suffix(value_));
  return nullptr;
}

void ObjectReader::note(std::size_t rank, Error error) {
  if (!error) return;
  if (!best_ || rank < best_->first) best_.emplace(rank, std::move(*error));
}

const Value* ObjectReader::peek(std::string_view key) const {
  if (value_.is_object()) {
    for (const auto& [k, v] : value_.get_ref<const Value::object_t&>())
      if (k == key) return &v;
    return nullptr;
  }
  if (value_.is_array()) {
    for (std::size_t f = 0; f < fields_.size(); ++f)
      if (fields_[f] == key) return f < value_.size() ? &value_[f] : nullptr;
  }
  return nullptr;
}

bool ObjectReader::has(std::string_view key) const { return value_.is_object() && peek(key) != nullptr; }

Error ObjectReader::finish() const {
  if (!best_) return std::nullopt;
  return best_->second;
}

}  // namespace qc::json
