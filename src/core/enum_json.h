#pragma once
// Reading and writing a table-driven enumeration as JSON, for the records that hold one (a
// thread's worktree plan holds a Submodules value, thread summaries a Provider).

#include <optional>
#include <string>
#include <string_view>

#include "core/enum_table.h"
#include "json/json.h"

namespace qc {

// Its exact wire name, or the one-member object {"<name>": null}; anything else is an error
// whose text goes to `error` ("unknown variant `x`, expected one of `a`, `b`", ...).
template <TableEnum E>
std::optional<E> enum_from_json(const json::Value& value, std::string* error = nullptr) {
  std::size_t index = 0;
  if (auto e = json::read_variant(value, enum_texts<E>(), index)) {
    if (error) *error = std::move(*e);
    return std::nullopt;
  }
  return static_cast<E>(index);
}

// The same from a whole JSON text (one value, white space around it only).
template <TableEnum E>
std::optional<E> enum_from_json_text(std::string_view text, std::string* error = nullptr) {
  auto read = json::read(text);
  if (!read) {
    if (error) *error = read.error.text();
    return std::nullopt;
  }
  return enum_from_json<E>(*read.value, error);
}

// The value as JSON: its wire name as a string.
template <TableEnum E>
json::Value enum_to_json(E value) {
  return std::string(wire_name(value));
}

}  // namespace qc
