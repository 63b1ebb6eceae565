#pragma once
// Internal to the link's wire layer: the value kinds its members are read and written by. Each
// has static read(const Value&, T&) and write(std::string&, const T&), both giving an Error.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/provider.h"
#include "json/json.h"
#include "records/record_types.h"
#include "remote/protocol/describe.h"
#include "remote/protocol/upload.h"

namespace qc::remote::wire {

// A value from outside this layer (a thread item, a settings patch, a device's JSON) with its
// repeated names settled as that record's reader expects: a repeat of one of its own members
// (`shape`'s keys) fails with "duplicate field `k`", any other repeat keeps the later value in
// the first place. Without a shape every repeat is settled so.
Error settle_repeats(Value& value, const json::Shape* shape);
// Whether the frame being read held a repeated name at all (true outside a frame's read), so
// that a frame without any is not walked again.
bool frame_has_repeats();

inline void append_unsigned(std::string& out, std::uint64_t n) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

struct Text {
  static Error read(const Value& v, std::string& out) { return json::read_value(v, out); }
  static Error write(std::string& out, const std::string& in) {
    json::append_string(out, in);
    return std::nullopt;
  }
};

struct OptText {
  static Error read(const Value& v, std::optional<std::string>& out) { return json::read_value(v, out); }
  static Error write(std::string& out, const std::optional<std::string>& in) {
    if (in) {
      json::append_string(out, *in);
    } else {
      out += "null";
    }
    return std::nullopt;
  }
};

struct Path {
  static Error read(const Value& v, std::filesystem::path& out) { return json::read_value(v, out); }
  static Error write(std::string& out, const std::filesystem::path& in);
};

struct Flag {
  static Error read(const Value& v, bool& out) { return json::read_value(v, out); }
  static Error write(std::string& out, bool in) {
    out += in ? "true" : "false";
    return std::nullopt;
  }
};

struct OptFlag {
  static Error read(const Value& v, std::optional<bool>& out) { return json::read_value(v, out); }
  static Error write(std::string& out, const std::optional<bool>& in) {
    out += !in ? "null" : *in ? "true" : "false";
    return std::nullopt;
  }
};

template <class U>
struct Unsigned {
  static Error read(const Value& v, U& out) { return json::read_value(v, out); }
  static Error write(std::string& out, U in) {
    append_unsigned(out, in);
    return std::nullopt;
  }
};
using U16 = Unsigned<std::uint16_t>;
using U32 = Unsigned<std::uint32_t>;
using U64 = Unsigned<std::uint64_t>;

struct OptU64 {
  static Error read(const Value& v, std::optional<std::uint64_t>& out) { return json::read_value(v, out); }
  static Error write(std::string& out, const std::optional<std::uint64_t>& in) {
    if (in) {
      append_unsigned(out, *in);
    } else {
      out += "null";
    }
    return std::nullopt;
  }
};

// US dollars: any number. One that is not finite is written as 0, since a null would make the
// record unreadable for as long as the value stays so.
struct Money {
  static Error read(const Value& v, double& out) { return json::read_value(v, out); }
  static Error write(std::string& out, double in) {
    json::append_double(out, std::isfinite(in) ? in : 0.0);
    return std::nullopt;
  }
};

// "claude", "pi", "jcode"; or an object with that one member, its value null or {}.
struct ProviderKind {
  static Error read(const Value& v, Provider& out);
  static Error write(std::string& out, Provider in);
};

// A JSON array of texts.
struct Texts {
  static Error read(const Value& v, std::vector<std::string>& out);
  static Error write(std::string& out, const std::vector<std::string>& in);
};

struct Uploads {
  static Error read(const Value& v, std::vector<Upload>& out);
  static Error write(std::string& out, const std::vector<Upload>& in);
};

// Any JSON value; null reads as none.
struct AnyValue {
  static Error read(const Value& v, std::optional<Value>& out);
  static Error write(std::string& out, const std::optional<Value>& in);
};

// A JSON object whose members keep their order.
struct ObjectValue {
  static Error read(const Value& v, Value& out);
  static Error write(std::string& out, const Value& in);
};

// A record of this layer (R::deserialize, R::serialize).
template <class R>
struct Record {
  static Error read(const Value& v, R& out) {
    auto r = R::deserialize(v);
    if (!r) return std::move(r.error);
    out = std::move(*r.value);
    return std::nullopt;
  }
  static Error write(std::string& out, const R& in) {
    if constexpr (std::is_same_v<decltype(in.serialize(out)), void>) {
      in.serialize(out);
      return std::nullopt;
    } else {
      return in.serialize(out);
    }
  }
};

// A JSON array of records `K` reads and writes.
template <class T, class K>
struct List {
  static Error read(const Value& v, std::vector<T>& out) {
    if (!v.is_array()) return json::invalid_type(v, json::expect::sequence);
    std::vector<T> items;
    items.reserve(v.size());
    for (const auto& element : v) {
      T item{};
      if (auto e = K::read(element, item)) return e;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return std::nullopt;
  }
  static Error write(std::string& out, const std::vector<T>& in) {
    out += '[';
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (i > 0) out += ',';
      if (auto e = K::write(out, in[i])) return e;
    }
    out += ']';
    return std::nullopt;
  }
};

// A record of another module, read by its own reader once repeats are settled by its shape.
template <class R, const json::Shape& shape>
struct Outside {
  static Error read(const Value& v, R& out) {
    if (!frame_has_repeats()) return take(v, out);
    Value settled = v;
    if (auto e = settle_repeats(settled, &shape)) return e;
    return take(settled, out);
  }
  static Error write(std::string& out, const R& in) { return Record<R>::write(out, in); }

 private:
  static Error take(const Value& v, R& out) {
    auto r = R::deserialize(v);
    if (!r) return std::move(r.error);
    out = std::move(*r.value);
    return std::nullopt;
  }
};

template <class K, class T>
struct Opt {
  static Error read(const Value& v, std::optional<T>& out) {
    if (v.is_null()) {
      out.reset();
      return std::nullopt;
    }
    T inner{};
    if (auto e = K::read(v, inner)) return e;
    out = std::move(inner);
    return std::nullopt;
  }
  static Error write(std::string& out, const std::optional<T>& in) {
    if (!in) {
      out += "null";
      return std::nullopt;
    }
    return K::write(out, *in);
  }
};

}  // namespace qc::remote::wire
