// The program's one strict JSON layer: a reader with explicit policies (duplicate keys,
// nesting depth, trailing text, byte-order mark), byte-exact writers, and the typed field
// readers that every record reader shares so that their error texts agree.
#pragma once

#include <nlohmann/json.hpp>

#include "json/members.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qc::json {

// `Value` (json/value_fwd.h): objects keep their members in the order they were given.

struct Shape;  // a record's field table (json/field_table.h)

// ---------------------------------------------------------------------------------------------
// Reading text

enum class Duplicates {
  reject,     // a key met twice in one object fails the read: "duplicate field `k`"
  last_wins,  // the later value replaces the earlier one (the key keeps its first position)
  keep,       // both are kept, in document order: the object lists the key twice (a reader that
              // looks the key up finds the first); for readers that judge repeats themselves
};

// One step from a container to a value inside it: a member's key or an element's index.
struct PathStep {
  std::string_view key;   // a member (when !element)
  std::size_t index = 0;  // an element
  bool element = false;
};

struct ReadOptions {
  Duplicates duplicates = Duplicates::reject;
  int max_depth = 127;     // arrays and objects nested deeper than this fail the read
  bool positions = false;  // remember where each value ends, for PositionScope
  // With last_wins or keep: a key met twice fails the read all the same ("duplicate field `k`")
  // when this says so, given the steps from the root to the object and the key. For records
  // that refuse a repeat of their own keys but skip unknown members whatever they hold.
  std::function<bool(std::span<const PathStep> path, std::string_view key)> reject_duplicate = nullptr;
  // At least `read_padding` readable bytes (of any value) follow the text, so the fast reader
  // reads it in place; otherwise it first copies the whole text into a padded buffer.
  bool padded = false;
  // Called at most once, as soon as the text is no longer needed: the fast reader has read it
  // whole and knows the value will stand, and only builds it now. A caller may free the text
  // then (a long file is not held beside its value); the read never looks at it again.
  std::function<void()> release_text = nullptr;
};
inline constexpr std::size_t read_padding = 64;

class Positions;  // where the values of one read end in its text

struct ReadError {
  std::string message;     // e.g. "trailing characters", "missing field `id`"
  std::size_t line = 0;    // 1-based; 0 when the error has no position in a text
  std::size_t column = 0;  // column of the last byte read on that line (0 before the first)

  // The message followed by " at line L column C" when there is a position.
  std::string text() const;
  bool has_position() const { return line != 0; }
};

struct ReadResult {
  std::optional<Value> value;
  ReadError error;
  std::shared_ptr<const Positions> positions;  // with ReadOptions::positions
  explicit operator bool() const { return value.has_value(); }
};

// While alive, the messages of the value and record readers below made on this thread end with
// " at line L column C" for values of that read: where the bad value ends, or for a missing
// field or a wrong length, where its object or array ends. Records read from a file name the
// place of their fault this way:
//   auto parsed = json::read(text, {.positions = true});
//   json::PositionScope here(parsed);
//   ... read_value(*parsed.value, record) ...
// The positions stay valid while the value is not copied (moving it is fine).
class PositionScope {
 public:
  explicit PositionScope(const ReadResult& result);
  ~PositionScope();
  PositionScope(const PositionScope&) = delete;
  PositionScope& operator=(const PositionScope&) = delete;

 private:
  const Positions* previous_;
};

// " at line L column C" for a value of the read in scope, else empty.
std::string position_suffix(const Value& value);

// Reads exactly one JSON value; only space, tab, line feed and carriage return may stand
// around it. A leading byte-order mark is not white space and fails the read ("expected value
// at line 1 column 1"). Integers stay integers: a non-negative one is kept unsigned, a negative
// one signed, and only numbers with a fraction or an exponent (or beyond 64 bits) are floats.
// Syntax and policy errors carry the line and column of the fault.
ReadResult read(std::string_view text, const ReadOptions& options = {});

// A file-system path as a JSON string; none, with `error` set to "path contains invalid UTF-8
// characters", when the path is not UTF-8 and so cannot be written as JSON text.
std::optional<Value> path_value(const std::filesystem::path& path, std::string* error = nullptr);
inline constexpr std::string_view invalid_path_text = "path contains invalid UTF-8 characters";

// ---------------------------------------------------------------------------------------------
// Writing text

// Two spaces per level, ": " after each key, every member and element on its own line, "[]" and
// "{}" for empty containers, no final line break. Byte for byte what Python's
// json.dumps(v, indent=2, ensure_ascii=False) writes.
std::string write_indented(const Value& value);

// No white space at all; Python's json.dumps(v, ensure_ascii=False, separators=(",", ":")).
std::string write_compact(const Value& value);

// Appends the compact form to `out` (record writers that build one buffer).
void append_compact(std::string& out, const Value& value);

// Strings: '"' and '\' escaped with a backslash, \b \t \n \f \r for those controls, every other
// byte below 0x20 as \u00xx (lowercase hex), everything else (the solidus and non-ASCII
// included) as its UTF-8 bytes. Ill-formed UTF-8 is written as U+FFFD per bad byte so that the
// output is always valid JSON; record writers that must refuse such text check
// text::is_valid_utf8 first.
// Floats: the shortest text that reads back to the same double, in Python's repr form
// ("1.0", "0.1", "1e+16", "1e-05"); a float that is not finite is written as null.
void append_string(std::string& out, std::string_view text);
// What append_string writes between the quotes, handed to `put` in pieces of about `piece`
// bytes, in order, so that a long text is written out without an escaped copy of it whole.
// Stops, and returns false, when `put` returns false.
bool put_escaped_pieces(std::string_view text, std::size_t piece, const std::function<bool(std::string_view)>& put);
void append_double(std::string& out, double value);

// The double whose shortest text equals the float's shortest text, so that a 32-bit value is
// written as such: f32(0.1f) is written "0.1", not "0.10000000149011612".
double f32(float value);

// ---------------------------------------------------------------------------------------------
// Error texts shared by the record readers

// How a JSON value is named in an "invalid type" / "invalid value" message: "unit value",
// "boolean `true`", "integer `-1`", "floating point `20.0`", "string \"x\"", "sequence", "map".
std::string unexpected(const Value& value);

std::string invalid_type(const Value& found,
                         std::string_view expected);  // "invalid type: {found}, expected {expected}"
std::string invalid_value(const Value& found,
                          std::string_view expected);  // "invalid value: {found}, expected {expected}"
std::string invalid_length(std::size_t length, std::string_view expected);  // "invalid length {n}, expected {expected}"
std::string missing_field(std::string_view key);                            // "missing field `key`"
std::string duplicate_field(std::string_view key);                          // "duplicate field `key`"
// "unknown variant `v`, expected one of `a`, `b`, `c`"
std::string unknown_variant(std::string_view found, std::span<const std::string_view> names);
std::string unknown_variant(std::string_view found, std::initializer_list<std::string_view> names);

// Expectations of the value kinds, as they appear in the messages above.
namespace expect {
inline constexpr std::string_view boolean = "a boolean";
inline constexpr std::string_view string = "a string";
inline constexpr std::string_view path = "path string";
inline constexpr std::string_view sequence = "a sequence";
inline constexpr std::string_view map = "a map";
inline constexpr std::string_view u16 = "u16";
inline constexpr std::string_view u32 = "u32";
inline constexpr std::string_view u64 = "u64";
inline constexpr std::string_view i64 = "i64";
inline constexpr std::string_view f32 = "f32";
inline constexpr std::string_view f64 = "f64";
inline constexpr std::string_view enumeration = "string or map";
}  // namespace expect

// `Error` (json/value_fwd.h): empty on success, else the message of a value reader.

// ---------------------------------------------------------------------------------------------
// Value readers: each reads one parsed value into `out`, or leaves `out` alone and returns the
// message. Strict kinds: no null where the kind is not optional, no float for an integer (not
// even 1.0), integer ranges checked ("invalid value: integer `70000`, expected u16").

Error read_value(const Value& v, bool& out);
Error read_value(const Value& v, std::string& out);
Error read_value(const Value& v, std::filesystem::path& out);  // a string; "path string"
Error read_value(const Value& v, std::uint16_t& out);
Error read_value(const Value& v, std::uint32_t& out);
Error read_value(const Value& v, std::uint64_t& out);
Error read_value(const Value& v, std::int64_t& out);
Error read_value(const Value& v, double& out);  // any number
Error read_value(const Value& v, float& out);   // any number, rounded to the nearest float
Error read_value(const Value& v, Value& out);   // any value, kept as it is

// null gives none; anything else is read as T.
template <class T>
Error read_value(const Value& v, std::optional<T>& out);

// An array whose every element reads as T; the first bad element's error is the result.
template <class T>
Error read_value(const Value& v, std::vector<T>& out);

// An object whose every member value reads as T (keys kept in byte order).
template <class T>
Error read_value(const Value& v, std::map<std::string, T>& out);

// An enumeration without data: a string equal to one of `names` (index into `names` stored in
// `index`), or an object with exactly one member named so whose value is null. Other strings
// fail with "unknown variant"; other kinds with invalid type expecting "string or map".
Error read_variant(const Value& v, std::span<const std::string_view> names, std::size_t& index);

// Enumerations: a table of value texts in declaration order, indexed by the enum's value.
template <class E, std::size_t N>
Error read_enum(const Value& v, E& out, const std::string_view (&names)[N]) {
  std::size_t index = 0;
  if (auto e = read_variant(v, std::span<const std::string_view>(names, N), index)) return e;
  out = static_cast<E>(index);
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Records: reading a struct from an object (members in any order, unknown keys skipped) or from
// an array of its fields in declaration order.
//
//   json::ObjectReader r(value, "struct SavedProject", {"path", "name", "added"});
//   r.defaulted("path", p.path);
//   r.defaulted("name", p.name);
//   r.defaulted("added", p.added);
//   if (auto e = r.finish()) return *e;
//
// Fields may be read in any order; the error reported is the one a streaming reader would meet
// first: the bad member that stands first in the object (or element in the array); missing
// fields only after all members, the first missing one in declaration order. The first error
// is kept; later calls after an error do nothing.
class ObjectReader {
 public:
  // `description` is the expectation of a value that is neither object nor array
  // ("struct SavedThread"); `fields` are the record's keys in declaration order.
  ObjectReader(const Value& value, std::string_view description, std::initializer_list<std::string_view> fields);
  ObjectReader(const Value& value, std::string_view description, std::span<const std::string_view> fields);
  // The description and keys of a record's field table (json/field_table.h).
  ObjectReader(const Value& value, const Shape& shape);
  ObjectReader(Value&&, const Shape&) = delete;
  // The reader keeps a reference to the value: it must outlive the reader.
  ObjectReader(Value&&, std::string_view, std::initializer_list<std::string_view>) = delete;
  ObjectReader(Value&&, std::string_view, std::span<const std::string_view>) = delete;

  // The member is required: absent is "missing field" (array form: "invalid length").
  template <class T>
  ObjectReader& required(std::string_view key, T& out) {
    return field(key, Presence::required, [&out](const Value& v) { return read_value(v, out); });
  }
  // Absent gives none; null gives none. In the array form the element must be present.
  template <class T>
  ObjectReader& optional(std::string_view key, std::optional<T>& out) {
    return field(key, Presence::optional, [&out](const Value& v) { return read_value(v, out); });
  }
  // Absent leaves `out` at the default the caller put there, in both forms (in the array form
  // only at the end). null is accepted only if T is std::optional.
  template <class T>
  ObjectReader& defaulted(std::string_view key, T& out) {
    return field(key, Presence::defaulted, [&out](const Value& v) { return read_value(v, out); });
  }

  enum class Presence { required, optional, defaulted };

  // A member with a reader of its own: `read` takes the member's value and returns an Error.
  template <class F>
  ObjectReader& field(std::string_view key, Presence presence, F&& read) {
    const Value* member = locate(key, presence);
    if (member != nullptr) note(current_rank_, read(*member));
    return *this;
  }

  // The member's value if present (for readers that look before they read); no error.
  const Value* peek(std::string_view key) const;
  // Whether the value was an object holding that key (null counts as present).
  bool has(std::string_view key) const;
  bool is_array_form() const { return array_form_; }

  // The first error by the rules above, or none.
  Error finish() const;
  explicit operator bool() const { return !best_.has_value(); }

 private:
  void init(std::span<const std::string_view> fields);
  const Value* locate(std::string_view key, Presence presence);
  void note(std::size_t rank, Error error);

  const Value& value_;
  std::string description_;
  std::vector<std::string_view> fields_;
  std::vector<std::size_t> member_of_field_;  // object form: member index per field, npos if absent
  bool array_form_ = false;
  std::size_t current_rank_ = 0;
  std::optional<std::pair<std::size_t, std::string>> best_;
};

// ---------------------------------------------------------------------------------------------
// Template definitions

template <class T>
Error read_value(const Value& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  T inner{};
  if (auto e = read_value(v, inner)) return e;
  out = std::move(inner);
  return std::nullopt;
}

template <class T>
Error read_value(const Value& v, std::vector<T>& out) {
  if (!v.is_array()) return invalid_type(v, expect::sequence);
  std::vector<T> items;
  items.reserve(v.size());
  for (const auto& element : v) {
    T item{};
    if (auto e = read_value(element, item)) return e;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return std::nullopt;
}

template <class T>
Error read_value(const Value& v, std::map<std::string, T>& out) {
  if (!v.is_object()) return invalid_type(v, expect::map);
  std::map<std::string, T> items;
  for (auto it = v.begin(); it != v.end(); ++it) {
    T item{};
    if (auto e = read_value(it.value(), item)) return e;
    items.insert_or_assign(it.key(), std::move(item));
  }
  out = std::move(items);
  return std::nullopt;
}

}  // namespace qc::json
