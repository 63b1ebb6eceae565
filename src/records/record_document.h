#pragma once
// The record readers over simdjson's document instead of a built Value, for records read by
// the thousand (the thread files' heads at start). They accept exactly what the Value readers
// accept and read it alike, or fail without saying why: the caller then reads the text the
// usual way, which names the fault. A part they have no reader of is built as a Value and
// handed to its record's own `take`.
//
// For this module's own sources: simdjson's header depends on its build flags, which come with
// linking its package, so a target that includes this without them breaks the parser's layout.

#include <simdjson.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/read_keeping_parser.h"
#include "records/record_reader.h"

namespace qc::records {

using Element = simdjson::dom::element;

// The failure of a document reader; its message is never shown.
inline Status declined() { return RecordError{}; }

Status take(Element e, std::string& out);
Status take(Element e, std::filesystem::path& out);
Status take(Element e, bool& out);
Status take(Element e, std::uint64_t& out);
Status take(Element e, double& out);
Status take_tag(Element e, std::span<const std::string_view> names, std::size_t& index);

// Any other record through its Value reader.
template <class T>
Status take(Element e, T& out) {
  std::optional<Value> value = json::document_value(e);
  if (!value) return declined();
  return take(*value, out);
}

template <class T>
Status take(Element e, std::optional<T>& out) {
  if (e.is_null()) {
    out.reset();
    return std::nullopt;
  }
  T inner{};
  if (Status s = take(e, inner)) return s;
  out = std::move(inner);
  return std::nullopt;
}

template <class T>
Status take_list(Element e, std::vector<T>& out) {
  simdjson::dom::array elements;
  if (e.get_array().get(elements)) return declined();
  std::vector<T> items;
  items.reserve(elements.size());
  for (Element element : elements) {
    T item{};
    if (Status s = take(element, item)) return s;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return std::nullopt;
}

// read_struct's object form; the array form is left to the Value reader.
template <class F>
Status read_struct(Element e, const Shape& shape, F&& read_field) {
  simdjson::dom::object members;
  if (e.get_object().get(members)) return declined();
  const auto& fields = shape.fields;
  std::uint64_t seen = 0;
  for (simdjson::dom::key_value_pair member : members) {
    std::size_t i = 0;
    while (i < fields.size() && fields[i].key != member.key) ++i;
    if (i == fields.size()) continue;
    seen |= std::uint64_t{1} << i;
    if (Status s = read_field(i, member.value)) return s;
  }
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].need == Need::required && !(seen & (std::uint64_t{1} << i))) return declined();
  return std::nullopt;
}

// parse_text, reading the document with `take_document(root, record)` where it can.
template <class T, class D, class F>
RecordResult<T> parse_text_or_take(std::string_view text, const Shape& keys, D&& take_document, F&& read, bool padded) {
  RecordResult<T> result;
  json::ReadOptions options = read_options(keys);
  options.padded = padded;
  T taken_record{};
  bool taken = false;
  json::ReadResult parsed = json::read_or_take(
      text, options, json::shared_parser_limit, [&](const Element& root) { return !take_document(root, taken_record); },
      taken);
  if (taken) {
    result.value = std::move(taken_record);
    return result;
  }
  if (!parsed) {
    result.error = parsed.error.text();
    return result;
  }
  T record{};
  if (Status s = read(*parsed.value, record)) {
    result.error = describe(*s, text);
    return result;
  }
  result.value = std::move(record);
  return result;
}

}  // namespace qc::records
