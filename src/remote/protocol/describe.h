#pragma once
// Internal to the link's wire layer: one description of a record or of a tagged union (its
// members with their names, positions, kinds and presence; its tags in declaration order)
// drives the writer, the object form and the array form alike, so the three cannot drift.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "json/json.h"
#include "records/record_types.h"

namespace qc::remote::wire {

using json::Error;
using json::Value;

enum class Presence : std::uint8_t {
  required,   // absent (or, in the array form, short): the read fails
  optional,   // absent in the object form: none; the array form still needs its element
  defaulted,  // absent: the default stays; the array form may leave it off the end
};

// One member of a record or of a union's variant `V`.
template <class V>
struct Member {
  std::string_view name;
  Presence presence;
  Error (*read)(const Value&, V&);
  Error (*write)(std::string&, const V&);
  bool (*left_out)(const V&) = nullptr;  // written only when this says no
};

template <class>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Owner = C;
};

// `K` is the member's kind: static read(const Value&, T&) and write(std::string&, const T&).
template <auto F, class K>
constexpr Member<typename MemberOf<decltype(F)>::Owner> member(std::string_view name, Presence presence) {
  using V = typename MemberOf<decltype(F)>::Owner;
  return {name, presence, [](const Value& v, V& out) -> Error { return K::read(v, out.*F); },
          [](std::string& o, const V& in) -> Error { return K::write(o, in.*F); }};
}

// "1 element" / "3 elements".
std::string elements(std::size_t n);

// Writes the members of `value` in declaration order after whatever `out` holds ("{" and a tag
// member, say); nothing past its first failure is kept by the caller.
template <class V>
Error write_members(std::string& out, std::span<const Member<V>> members, const V& value, bool first) {
  for (const auto& m : members) {
    if (m.left_out && m.left_out(value)) continue;
    if (!first) out += ',';
    first = false;
    json::append_string(out, m.name);
    out += ':';
    if (auto e = m.write(out, value)) return e;
  }
  return std::nullopt;
}

// A record variant from a buffered object: members matched by exact name in document order,
// other names skipped (and `skip`, the union's tag member, never read); a repeat of a member
// fails before its value is read; after the last one the first absent required member fails.
template <class V>
Error read_object(const Value& object, std::span<const Member<V>> members, V& out, std::string_view skip = {}) {
  std::uint64_t seen = 0;  // by position; no record has more than 64 members
  for (const auto& [name, value] : object.get_ref<const Value::object_t&>()) {
    if (!skip.empty() && name == skip) continue;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].name != name) continue;
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (seen & bit) return json::duplicate_field(name);
      seen |= bit;
      if (auto e = members[i].read(value, out)) return e;
      break;
    }
  }
  for (std::size_t i = 0; i < members.size(); ++i)
    if (!(seen & (std::uint64_t{1} << i)) && members[i].presence == Presence::required)
      return json::missing_field(members[i].name);
  return std::nullopt;
}

// A record variant from the elements of a buffered array from `from` on, in declaration order:
// too few fail expecting "<what> with <n> elements", too many "<n> elements in sequence".
template <class V>
Error read_array(const Value& array, std::size_t from, std::span<const Member<V>> members, V& out,
                 std::string_view what) {
  const auto& items = array.get_ref<const Value::array_t&>();
  const std::size_t count = items.size() - from;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i >= count) {
      for (std::size_t j = i; j < members.size(); ++j)
        if (members[j].presence != Presence::defaulted)
          return json::invalid_length(count, std::string(what) + " with " + elements(members.size()));
      return std::nullopt;
    }
    if (auto e = members[i].read(items[from + i], out)) return e;
  }
  if (count > members.size()) return json::invalid_length(count, elements(members.size()) + " in sequence");
  return std::nullopt;
}

// A record: an object (or, when `array_form`, an array of its members); anything else fails
// expecting "struct <Name>".
template <class V>
RecordResult<V> read_record(const Value& v, std::span<const Member<V>> members, std::string_view what,
                            bool array_form = false, V start = V{}) {
  RecordResult<V> result;
  Error e;
  if (v.is_object()) {
    e = read_object(v, members, start);
  } else if (array_form && v.is_array()) {
    e = read_array(v, 0, members, start, what);
  } else {
    e = json::invalid_type(v, what);
  }
  if (e) {
    result.error = std::move(*e);
  } else {
    result.value = std::move(start);
  }
  return result;
}

template <class V>
Error write_record(std::string& out, std::span<const Member<V>> members, const V& value) {
  const std::size_t mark = out.size();
  out += '{';
  if (auto e = write_members(out, members, value, true)) {
    out.resize(mark);
    return e;
  }
  out += '}';
  return std::nullopt;
}

// --- tagged unions

// One variant of a union whose alternatives are the types of `Kind` (a std::variant), in order.
template <class Kind>
struct Variant {
  std::string_view tag;
  std::string_view name;  // "Send": names it in the array form's length errors
  Error (*read_object)(const Value& object, std::string_view tag_member, Kind& out);
  Error (*read_array)(const Value& array, std::string_view what, Kind& out);
  Error (*write)(std::string& out, const Kind& in, bool first);
};

template <class Kind, class T>
struct VariantOf {
  // `members` names a static array of Member<T> (std::span over it).
  template <const auto& members>
  static constexpr Variant<Kind> make(std::string_view tag, std::string_view name) {
    return {tag, name,
            [](const Value& object, std::string_view tag_member, Kind& out) -> Error {
              T value{};
              if (auto e = read_object(object, std::span<const Member<T>>(members), value, tag_member)) return e;
              out.template emplace<T>(std::move(value));
              return std::nullopt;
            },
            [](const Value& array, std::string_view what, Kind& out) -> Error {
              T value{};
              if (auto e = read_array(array, 1, std::span<const Member<T>>(members), value, what)) return e;
              out.template emplace<T>(std::move(value));
              return std::nullopt;
            },
            [](std::string& out, const Kind& in, bool first) -> Error {
              return write_members(out, std::span<const Member<T>>(members), std::get<T>(in), first);
            }};
  }
};

template <class Kind, class T>
constexpr Variant<Kind> unit_variant(std::string_view tag, std::string_view name) {
  return {tag, name,
          [](const Value&, std::string_view, Kind& out) -> Error {
            out.template emplace<T>();
            return std::nullopt;
          },
          [](const Value& array, std::string_view, Kind& out) -> Error {
            const std::size_t count = array.size() - 1;
            if (count > 0) return json::invalid_length(count, "0 elements in sequence");
            out.template emplace<T>();
            return std::nullopt;
          },
          [](std::string&, const Kind&, bool) -> Error { return std::nullopt; }};
}

// The variants' tags in declaration order.
template <class Kind, std::size_t N>
constexpr std::array<std::string_view, N> tags_of(const std::array<Variant<Kind>, N>& variants) {
  std::array<std::string_view, N> tags{};
  for (std::size_t i = 0; i < N; ++i) tags[i] = variants[i].tag;
  return tags;
}

template <class Kind>
struct Union {
  std::string_view tag_member;  // "type", "action", "call"
  std::string_view type_name;   // "ClientMessage"
  bool ordinals;                // a nested union also takes the variant's ordinal as its tag
  std::span<const Variant<Kind>> variants;
  std::span<const std::string_view> tags;  // the variants' tags in order, for the unknown-tag text
};

// The variant a tag value names: a text, or (with ordinals) an unsigned integer.
template <class Kind>
Error find_variant(const Union<Kind>& u, const Value& tag, std::size_t& index) {
  if (tag.is_string()) {
    const auto& text = tag.get_ref<const std::string&>();
    for (std::size_t i = 0; i < u.tags.size(); ++i) {
      if (u.tags[i] == text) {
        index = i;
        return std::nullopt;
      }
    }
    return json::unknown_variant(text, u.tags) + json::position_suffix(tag);
  }
  if (u.ordinals && tag.is_number_unsigned()) {
    const std::uint64_t n = tag.get<std::uint64_t>();
    if (n >= u.variants.size())
      return json::invalid_value(tag, "variant index 0 <= i < " + std::to_string(u.variants.size()));
    index = static_cast<std::size_t>(n);
    return std::nullopt;
  }
  return json::invalid_type(tag, "variant identifier");
}

// The tag lookup: which variant, found in an object (its one tag member) or an array (its first
// element). Only the tag's own faults are found here.
template <class Kind>
Error find_tag(const Union<Kind>& u, const Value& v, std::size_t& index) {
  if (v.is_object()) {
    const Value* tag = nullptr;
    for (const auto& [name, value] : v.get_ref<const Value::object_t&>()) {
      if (name != u.tag_member) continue;
      if (tag != nullptr) return json::duplicate_field(u.tag_member);
      tag = &value;
      if (auto e = find_variant(u, value, index)) return e;
    }
    if (tag == nullptr) return json::missing_field(u.tag_member) + json::position_suffix(v);
    return std::nullopt;
  }
  if (v.is_array()) {
    if (v.empty()) return json::missing_field(u.tag_member) + json::position_suffix(v);
    return find_variant(u, v.front(), index);
  }
  return json::invalid_type(v, "internally tagged enum " + std::string(u.type_name));
}

// The variant's members, once its tag is known.
template <class Kind>
Error read_variant(const Union<Kind>& u, const Value& v, std::size_t index, Kind& out) {
  const Variant<Kind>& variant = u.variants[index];
  if (v.is_object()) return variant.read_object(v, u.tag_member, out);
  return variant.read_array(v, "struct variant " + std::string(u.type_name) + "::" + std::string(variant.name), out);
}

template <class Kind>
Error read_union(const Union<Kind>& u, const Value& v, Kind& out) {
  std::size_t index = 0;
  if (auto e = find_tag(u, v, index)) return e;
  return read_variant(u, v, index, out);
}

template <class Kind>
Error write_union(std::string& out, const Union<Kind>& u, const Kind& in) {
  const std::size_t mark = out.size();
  const Variant<Kind>& variant = u.variants[in.index()];
  out += '{';
  json::append_string(out, u.tag_member);
  out += ':';
  json::append_string(out, variant.tag);
  if (auto e = variant.write(out, in, false)) {
    out.resize(mark);
    return e;
  }
  out += '}';
  return std::nullopt;
}

// --- whole frames

// One frame's text as a value, repeated names kept; a repeat of the top level's tag member
// fails where it stands. `positions` for placing the tag lookup's faults.
// `repeats` tells whether any name stood twice in it.
json::ReadResult read_frame_text(std::string_view text, std::string_view tag_member, bool positions, bool& repeats);

// While alive, tells the readers of outside records whether the frame they are in held a
// repeated name (frame_has_repeats, kinds.h); outside one, they assume it did.
class RepeatsScope {
 public:
  explicit RepeatsScope(bool repeats);
  ~RepeatsScope();
  RepeatsScope(const RepeatsScope&) = delete;
  RepeatsScope& operator=(const RepeatsScope&) = delete;

 private:
  bool previous_;
};

// One frame's text read as a message of the union: the whole-text rules, the tag lookup (its
// faults placed by line and column) and the variant's members (their faults unplaced). The
// first read takes the fast path; only a frame whose tag is at fault is read again to place it.
template <class Kind>
Error read_frame(const Union<Kind>& u, std::string_view text, Kind& out) {
  bool repeats = true;
  auto parsed = read_frame_text(text, u.tag_member, false, repeats);
  if (!parsed) return parsed.error.text();
  std::size_t index = 0;
  if (auto e = find_tag(u, *parsed.value, index)) {
    auto placed = read_frame_text(text, u.tag_member, true, repeats);
    if (placed) {
      json::PositionScope here(placed);
      if (auto at = find_tag(u, *placed.value, index)) return at;
    }
    return e;
  }
  RepeatsScope scope(repeats);
  return read_variant(u, *parsed.value, index, out);
}

}  // namespace qc::remote::wire
