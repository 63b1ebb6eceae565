#pragma once
// The field table of a record read from JSON: each field's key, whether it must be given, and
// the table of the record it holds, if any. The records of the thread files, the state file and
// the settings declare their fields once this way; the table decides which repeated keys fail a
// read and names the record in its type and length errors.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qc::json {

struct ReadOptions;  // json/json.h

// How a field behaves when it is not given.
enum class Need : std::uint8_t {
  required,   // missing key or short array: fatal
  optional,   // missing key: absent; in the array form the element must be there (null for absent)
  defaulted,  // missing key or missing trailing element: the caller's default stays
};

struct Shape;

struct Field {
  std::string_view key;
  Need need;
  // A field holding a record (or, with `list`, a list of them). Only the keys of records are
  // held to the duplicate rule; objects inside JSON values and unknown members are not.
  const Shape* inner = nullptr;
  bool list = false;
};

struct Shape {
  std::string_view description;  // "struct SavedThread": names the record in type and length errors
  std::span<const Field> fields;
};

// Reading options for the text of a record of `root`: a key repeated in one of the record's own
// objects fails the read; elsewhere (unknown members, JSON values) the later value wins.
ReadOptions read_options(const Shape& root);

std::string length_expectation(const Shape& shape);  // "struct SavedThread with 38 elements"

}  // namespace qc::json
