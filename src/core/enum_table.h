#pragma once
// The one mechanism behind the domain's enumerations. Each enumeration has one table: a row per
// value, in declaration order, with its wire name (the only form in which the value leaves the
// program: files, the remote link, command lines, agent protocols) and its label (how it is
// shown). Parsing is an exact, byte-for-byte match with the wire names: no case folding, no
// trimming, no aliases.
//
//   enum class Fruit : std::uint8_t { Apple, Pear };
//   template <>
//   struct EnumTable<Fruit> {
//     static constexpr EnumRow<Fruit> rows[] = {{Fruit::Apple, "apple", "Apple"}, {Fruit::Pear, "pear", "Pear"}};
//   };
//
// A row type may carry more columns (a description) as long as it has `value`, `wire` and `label`.

#include <array>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace qc {

template <class E>
struct EnumRow {
  E value;
  std::string_view wire;
  std::string_view label;
};

template <class E>
struct EnumTable;

template <class E>
concept TableEnum = std::is_enum_v<E> && requires {
  { EnumTable<E>::rows[0].value } -> std::convertible_to<E>;
  { EnumTable<E>::rows[0].wire } -> std::convertible_to<std::string_view>;
  { EnumTable<E>::rows[0].label } -> std::convertible_to<std::string_view>;
};

namespace enum_table_detail {

// Values are looked up by their number, so row i must hold the value numbered i.
template <class E>
consteval bool rows_follow_declaration_order() {
  std::size_t i = 0;
  for (const auto& row : EnumTable<E>::rows)
    if (static_cast<std::size_t>(row.value) != i++) return false;
  return true;
}

// Every lookup by number goes through the count, so every table is checked where it is used.
template <class E>
inline constexpr std::size_t kCount = [] {
  static_assert(rows_follow_declaration_order<E>(), "the rows of an enumeration table follow its declaration order");
  return std::size(EnumTable<E>::rows);
}();

template <class E>
inline constexpr auto kWireNames = [] {
  std::array<std::string_view, kCount<E>> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = EnumTable<E>::rows[i].wire;
  return names;
}();

}  // namespace enum_table_detail

// The value's row, for tables with more columns; none for a number that names no value.
template <TableEnum E>
constexpr const auto* enum_row(E value) {
  const auto index = static_cast<std::size_t>(value);
  return index < enum_table_detail::kCount<E> ? &EnumTable<E>::rows[index] : nullptr;
}

// Every value, in declaration order.
template <TableEnum E>
constexpr std::array<E, enum_table_detail::kCount<E>> enum_values() {
  std::array<E, enum_table_detail::kCount<E>> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = EnumTable<E>::rows[i].value;
  return values;
}

// The wire names in declaration order: what reading accepts, and the list an error text names.
template <TableEnum E>
constexpr std::span<const std::string_view> enum_texts() {
  return enum_table_detail::kWireNames<E>;
}

// Empty only for a number that names no value.
template <TableEnum E>
constexpr std::string_view wire_name(E value) {
  const auto* row = enum_row(value);
  return row ? row->wire : std::string_view();
}

template <TableEnum E>
constexpr std::string_view label(E value) {
  const auto* row = enum_row(value);
  return row ? row->label : std::string_view();
}

// The settings' name for the wire name.
template <TableEnum E>
constexpr std::string_view to_text(E value) {
  return wire_name(value);
}

// The value whose wire name is exactly `text`.
template <TableEnum E>
constexpr std::optional<E> enum_from_text(std::string_view text) {
  for (const auto& row : EnumTable<E>::rows)
    if (row.wire == text) return row.value;
  return std::nullopt;
}

}  // namespace qc
