#pragma once

// Internal to the settings: strict readers and writers of each value kind, and a field table
// per record from which reading, writing and comparing are all driven, so the key order is
// written down exactly once.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "json/json.h"

namespace qc::settings_codec {

using Value = json::Value;

// Reads an enumeration value: its exact text, or the one-member object {"text": null}.
inline std::optional<std::size_t> read_enum_index(const Value& value, std::span<const std::string_view> texts,
                                                  std::string& error) {
  std::size_t index = 0;
  if (auto e = json::read_variant(value, texts, index)) return error = std::move(*e), std::nullopt;
  return index;
}
// Appends a pair to an object value without looking for an existing key.
inline void append(Value& object, std::string_view key, Value value) {
  object.get_ref<Value::object_t&>().emplace_back(std::string(key), std::move(value));
}

// Leaf kinds share the JSON layer's strict readers and their error texts.
template <class T>
bool read_leaf(const Value& v, T& out, std::string& error) {
  if (auto e = json::read_value(v, out)) return error = std::move(*e), false;
  return true;
}

template <class T>
struct Codec;

template <>
struct Codec<bool> {
  static bool read(const Value& v, bool& out, std::string& error) { return read_leaf(v, out, error); }
  static Value write(bool v) { return v; }
};

template <>
struct Codec<std::string> {
  static bool read(const Value& v, std::string& out, std::string& error) { return read_leaf(v, out, error); }
  static Value write(const std::string& v) { return v; }
};

template <>
struct Codec<std::optional<std::string>> {
  static bool read(const Value& v, std::optional<std::string>& out, std::string& error) {
    return read_leaf(v, out, error);
  }
  static Value write(const std::optional<std::string>& v) { return v ? Value(*v) : Value(nullptr); }
};

// Whole numbers only: no fraction, no exponent, no sign below zero, within the width.
template <class U>
requires(std::is_same_v<U, std::uint16_t> || std::is_same_v<U, std::uint32_t> ||
         std::is_same_v<U, std::uint64_t>) struct Codec<U> {
  static bool read(const Value& v, U& out, std::string& error) { return read_leaf(v, out, error); }
  static Value write(U v) { return static_cast<std::uint64_t>(v); }
};

template <>
struct Codec<std::optional<std::uint32_t>> {
  static bool read(const Value& v, std::optional<std::uint32_t>& out, std::string& error) {
    return read_leaf(v, out, error);
  }
  static Value write(const std::optional<std::uint32_t>& v) {
    return v ? Value(static_cast<std::uint64_t>(*v)) : Value(nullptr);
  }
};

template <SettingsEnum E>
struct Codec<E> {
  static bool read(const Value& v, E& out, std::string& error) {
    const auto index = read_enum_index(v, enum_texts<E>(), error);
    if (!index) return false;
    out = static_cast<E>(*index);
    return true;
  }
  static Value write(E v) { return std::string(to_text(v)); }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool read(const Value& v, std::vector<T>& out, std::string& error) {
    if (!v.is_array()) return error = json::invalid_type(v, json::expect::sequence), false;
    std::vector<T> items;
    items.reserve(v.size());
    for (const auto& element : v) {
      if constexpr (requires(const Value& x, std::string* e) { T::from_json(x, e); }) {
        auto item = T::from_json(element, &error);
        if (!item) return false;
        items.push_back(std::move(*item));
      } else {
        T item{};
        if (!Codec<T>::read(element, item, error)) return false;
        items.push_back(std::move(item));
      }
    }
    out = std::move(items);
    return true;
  }
  static Value write(const std::vector<T>& v) {
    Value array = Value::array();
    auto& elements = array.get_ref<Value::array_t&>();
    elements.reserve(v.size());
    for (const auto& item : v) {
      if constexpr (requires(const T& x) { x.to_json_value(); })
        elements.push_back(item.to_json_value());
      else
        elements.push_back(Codec<T>::write(item));
    }
    return array;
  }
};

// Maps keyed by text: written in ascending byte order (std::map's order for std::string).
template <class T>
struct Codec<std::map<std::string, T>> {
  static bool read(const Value& v, std::map<std::string, T>& out, std::string& error) {
    if (!v.is_object()) return error = json::invalid_type(v, json::expect::map), false;
    std::map<std::string, T> map;
    for (const auto& [key, element] : v.items()) {
      T item{};
      if constexpr (std::is_same_v<T, Value>) {
        if (!element.is_object()) return error = json::invalid_type(element, json::expect::map), false;
        item = element;
      } else {
        if (!Codec<T>::read(element, item, error)) return false;
      }
      map.insert_or_assign(key, std::move(item));
    }
    out = std::move(map);
    return true;
  }
  static Value write(const std::map<std::string, T>& v) {
    Value object = Value::object();
    auto& entries = object.get_ref<Value::object_t&>();
    entries.reserve(v.size());
    for (const auto& [key, item] : v) {
      if constexpr (std::is_same_v<T, Value>)
        entries.emplace_back(key, item);
      else
        entries.emplace_back(key, Codec<T>::write(item));
    }
    return object;
  }
};

// One field of a record: its key and how to read, write and compare it.
template <class R>
struct Field {
  std::string_view key;
  bool (*read)(R&, const Value&, std::string&);
  Value (*write)(const R&);
  bool (*equal)(const R&, const R&);
};

template <class R, class T>
R record_of(T R::*);
template <class R, class T>
T type_of(T R::*);

template <auto Member>
constexpr auto field(std::string_view key) {
  using R = decltype(record_of(Member));
  using T = decltype(type_of(Member));
  return Field<R>{
      key,
      [](R& r, const Value& v, std::string& error) { return Codec<T>::read(v, r.*Member, error); },
      [](const R& r) -> Value { return Codec<T>::write(r.*Member); },
      [](const R& a, const R& b) { return a.*Member == b.*Member; },
  };
}

template <class R>
int field_index(std::span<const Field<R>> fields, std::string_view key) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].key == key) return static_cast<int>(i);
  return -1;
}

// Reads a record: an object (unknown members skipped, absent keys left at the defaults of
// `record`) or an array read positionally; anything else fails.
template <class R>
bool read_record(const Value& v, std::span<const Field<R>> fields, std::string_view name, R& record,
                 std::string& error) {
  if (v.is_object()) {
    for (const auto& [key, member] : v.items()) {
      const int index = field_index(fields, key);
      if (index < 0) continue;
      if (!fields[index].read(record, member, error)) return false;
    }
    return true;
  }
  if (v.is_array()) {
    if (v.size() > fields.size()) {
      error = json::invalid_length(v.size(), "fewer elements in array");
      return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!fields[i].read(record, v[i], error)) return false;
    }
    return true;
  }
  error = json::invalid_type(v, name);
  return false;
}

template <class R>
Value write_record(const R& record, std::span<const Field<R>> fields) {
  Value object = Value::object();
  object.get_ref<Value::object_t&>().reserve(fields.size());
  for (const auto& f : fields) append(object, f.key, f.write(record));
  return object;
}

// The indented writer's form of `value`, with every line after the first shifted `depth`
// levels, for records written inside a deeper structure.
void append_indented(std::string& out, const Value& value, int depth);

}  // namespace qc::settings_codec
