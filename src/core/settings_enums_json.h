#pragma once

// Reading a settings enumeration from JSON, for records outside the settings that hold one
// (a thread's worktree plan holds a Submodules value, thread summaries a Provider).

#include <optional>
#include <string>
#include <string_view>

#include "core/settings_enums.h"
#include "json/json.h"

namespace qc {

// Its exact value text, or the one-member object {"<text>": null}; anything else is an error
// whose description goes to `error`.
template <SettingsEnum E>
std::optional<E> enum_from_json(const json::Value& value, std::string* error = nullptr) {
  std::size_t index = 0;
  if (auto e = json::read_variant(value, enum_texts<E>(), index)) {
    if (error) *error = std::move(*e);
    return std::nullopt;
  }
  return static_cast<E>(index);
}

// The same from a whole JSON text (one value, white space around it only).
template <SettingsEnum E>
std::optional<E> enum_from_json_text(std::string_view text, std::string* error = nullptr) {
  auto read = json::read(text);
  if (!read) {
    if (error) *error = read.error.text();
    return std::nullopt;
  }
  return enum_from_json<E>(*read.value, error);
}

// The value as JSON: its value text as a string.
template <SettingsEnum E>
json::Value enum_to_json(E value) {
  return std::string(to_text(value));
}

}  // namespace qc
