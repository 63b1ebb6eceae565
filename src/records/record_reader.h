#pragma once
// The reading rules shared by every thread record: object form (members in any order, unknown
// members skipped, missing required ones fatal) or array form (fields by position), strict
// value kinds, and no partial record. A failure remembers where it happened so that a reader of
// a whole text can name the line and column.
//
// Readers take the parsed value by non-const reference and move strings and JSON values out of
// it: a thread of many large tool results is not held twice.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/field_table.h"
#include "json/json.h"
#include "records/record_types.h"
#include "text/shared_text.h"

namespace qc {
namespace records {

inline Status fault(std::string message) { return RecordError{std::move(message), {}}; }
inline Status from(json::Error e) {
  if (!e) return std::nullopt;
  return RecordError{std::move(*e), {}};
}
inline Status within(Status s, std::string_view key) {
  if (s) s->path.push_back(RecordError::Step{std::string(key), 0, true});
  return s;
}
inline Status within(Status s, std::size_t index) {
  if (s) s->path.push_back(RecordError::Step{{}, index, false});
  return s;
}

// Reads a record by `shape`. `read_field(index, value)` reads the field at `index` (declaration
// order) from its value and returns its Status; fields not given keep what the caller put in
// them. In the array form the record's elements start at `first` (tagged records put their tag
// before them).
template <class F>
Status read_struct(Value& v, const Shape& shape, F&& read_field, std::size_t first = 0) {
  const auto& fields = shape.fields;
  if (v.is_object()) {
    std::uint64_t seen = 0;  // no record has more than 64 fields
    for (auto& [key, member] : v.get_ref<Value::object_t&>()) {
      std::size_t i = 0;
      while (i < fields.size() && fields[i].key != key) ++i;
      if (i == fields.size()) continue;
      seen |= std::uint64_t{1} << i;
      if (Status s = read_field(i, member)) return within(std::move(s), key);
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].need == Need::required && !(seen & (std::uint64_t{1} << i)))
        return fault(json::missing_field(fields[i].key));
    return std::nullopt;
  }
  if (v.is_array()) {
    auto& elements = v.get_ref<Value::array_t&>();
    const std::size_t given = elements.size() > first ? elements.size() - first : 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i < given) {
        if (Status s = read_field(i, elements[first + i])) return within(std::move(s), first + i);
      } else if (fields[i].need != Need::defaulted) {
        return fault(json::invalid_length(given, length_expectation(shape)));
      }
    }
    if (given > fields.size()) return fault(json::invalid_length(given, "fewer elements in array"));
    return std::nullopt;
  }
  return fault(json::invalid_type(v, shape.description));
}

// Value readers that move out of the parsed value where that saves a copy.
Status take(Value& v, std::string& out);
Status take(Value& v, text::SharedText& out);
Status take(Value& v, std::filesystem::path& out);
Status take(Value& v, Value& out);
Status take(Value& v, bool& out);
Status take(Value& v, std::uint64_t& out);
Status take(Value& v, double& out);
Status take(Value& v, std::vector<std::string>& out);
Status take(Value& v, std::vector<std::filesystem::path>& out);
Status take(Value& v, std::vector<Value>& out);
Status take(Value& v, std::vector<std::optional<std::string>>& out);

// null is absent; anything else is read as T (records included, through their own `take`).
template <class T>
Status take(Value& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  T inner{};
  if (Status s = take(v, inner)) return s;
  out = std::move(inner);
  return std::nullopt;
}

// A list of records, each element read by `take(element, T&)`.
template <class T>
Status take_list(Value& v, std::vector<T>& out) {
  if (!v.is_array()) return fault(json::invalid_type(v, json::expect::sequence));
  auto& elements = v.get_ref<Value::array_t&>();
  std::vector<T> items;
  items.reserve(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    T item{};
    if (Status s = take(elements[i], item)) return within(std::move(s), i);
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return std::nullopt;
}

// A value that must be a string naming one of `names`; the index is stored in `index`.
Status take_tag(Value& v, std::span<const std::string_view> names, std::size_t& index);

// The error as a user reads it, with the line and column of the faulty value in `text` (the
// text the value was parsed from) when the path leads to one.
std::string describe(const RecordError& error, std::string_view text);

// Parses `text` strictly (repeated keys of the records rejected, nesting limited, only white
// space after the value) and reads the record from it with `read`; the error text carries line and column.
// With `padded`, json::read_padding readable bytes follow the text (json::ReadOptions::padded).
// `release` as json::ReadOptions::release_text; an error found after it has no line and column.
template <class T, class F>
RecordResult<T> parse_text(std::string_view text, const Shape& keys, F&& read, bool padded = false,
                           const std::function<void()>& release = nullptr) {
  RecordResult<T> result;
  json::ReadOptions options = read_options(keys);
  options.padded = padded;
  bool released = false;
  if (release)
    options.release_text = [&] {
      released = true;
      release();
    };
  json::ReadResult parsed = json::read(text, options);
  if (!parsed) {
    result.error = parsed.error.text();
    return result;
  }
  T record{};
  if (Status s = read(*parsed.value, record)) {
    result.error = released ? std::move(s->message) : describe(*s, text);
    return result;
  }
  result.value = std::move(record);
  return result;
}

template <class T, class F>
RecordResult<T> from_value(json::Value&& value, F&& read) {
  RecordResult<T> result;
  T record{};
  if (Status s = read(value, record)) {
    result.error = std::move(s->message);
    return result;
  }
  result.value = std::move(record);
  return result;
}

}  // namespace records
}  // namespace qc

namespace qc::records {

// The public `deserialize` of a record type T with a `take(Value&, T&)` found by lookup on T.
template <class T>
RecordResult<T> deserialize_value(json::Value&& value) {
  return from_value<T>(std::move(value), [](Value& v, T& out) { return take(v, out); });
}
template <class T>
RecordResult<T> deserialize_copy(const json::Value& value) {
  return deserialize_value<T>(json::Value(value));
}
template <class T>
RecordResult<T> deserialize_text(std::string_view text, const Shape& keys, bool padded = false,
                                 const std::function<void()>& release = nullptr) {
  return parse_text<T>(text, keys, [](Value& v, T& out) { return take(v, out); }, padded, release);
}

}  // namespace qc::records

// `keys` is the record's Shape (for tagged records, every key of every kind).
#define QC_DEFINE_RECORD_READERS(Type, keys)                                   \
  ::qc::RecordResult<Type> Type::deserialize(::qc::json::Value&& value) {      \
    return ::qc::records::deserialize_value<Type>(std::move(value));           \
  }                                                                            \
  ::qc::RecordResult<Type> Type::deserialize(const ::qc::json::Value& value) { \
    return ::qc::records::deserialize_copy<Type>(value);                       \
  }                                                                            \
  ::qc::RecordResult<Type> Type::parse(std::string_view text) {                \
    return ::qc::records::deserialize_text<Type>(text, keys);                  \
  }
