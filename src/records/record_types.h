#pragma once
// What a record's header declares its readers with: the result and error types, the field
// table's name and the reader macro. Only the JSON value's name is needed for that; the reading
// rules themselves (records/record_reader.h) bring in the whole JSON library, so record headers
// include this one and their sources the other.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/field_table.h"
#include "json/value_fwd.h"

namespace qc {

// A reading failure: the message and the path from the outermost value to the faulty one.
struct RecordError {
  struct Step {
    std::string key;        // object member, when `is_key`
    std::size_t index = 0;  // array element otherwise
    bool is_key = false;
  };
  std::string message;
  std::vector<Step> path;  // innermost step first while the error travels outwards
};

// A record read from JSON, or the reason it could not be.
template <class T>
struct RecordResult {
  std::optional<T> value;
  std::string error;  // empty on success
  explicit operator bool() const { return value.has_value(); }
};

namespace records {

using json::Value;
using Status = std::optional<RecordError>;

// The field tables of the records are the JSON layer's.
using json::Field;
using json::length_expectation;
using json::Need;
using json::read_options;
using json::Shape;

}  // namespace records
}  // namespace qc

// Declares the three readers every record offers: from a parsed value it may consume, from one
// it must leave alone, and from a whole JSON text (errors then carry line and column).
#define QC_RECORD_READERS(Type)                                                \
  static ::qc::RecordResult<Type> deserialize(::qc::json::Value&& value);      \
  static ::qc::RecordResult<Type> deserialize(const ::qc::json::Value& value); \
  static ::qc::RecordResult<Type> parse(std::string_view text);
