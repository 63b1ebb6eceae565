#include "records/record_document.h"

namespace qc::records {

namespace dom = simdjson::dom;

Status take(Element e, std::string& out) {
  std::string_view text;
  if (e.get_string().get(text)) return declined();
  out.assign(text);
  return std::nullopt;
}

Status take(Element e, std::filesystem::path& out) {
  std::string_view text;
  if (e.get_string().get(text)) return declined();
  out = std::filesystem::path(std::string(text));
  return std::nullopt;
}

Status take(Element e, bool& out) {
  if (e.get_bool().get(out)) return declined();
  return std::nullopt;
}

Status take(Element e, std::uint64_t& out) {
  // As the Value reader: a non-negative integer; "-0" never reaches a document reader.
  switch (e.type()) {
    case dom::element_type::INT64: {
      const std::int64_t n(e);
      if (n < 0) return declined();
      out = std::uint64_t(n);
      return std::nullopt;
    }
    case dom::element_type::UINT64: out = std::uint64_t(e); return std::nullopt;
    default: return declined();
  }
}

Status take(Element e, double& out) {
  switch (e.type()) {
    case dom::element_type::INT64: {
      const std::int64_t n(e);
      // The Value holds a non-negative integer unsigned, and converts it from there.
      out = n < 0 ? double(n) : double(std::uint64_t(n));
      return std::nullopt;
    }
    case dom::element_type::UINT64: out = double(std::uint64_t(e)); return std::nullopt;
    case dom::element_type::DOUBLE: out = double(e); return std::nullopt;
    default: return declined();
  }
}

Status take_tag(Element e, std::span<const std::string_view> names, std::size_t& index) {
  std::string_view text;
  if (e.get_string().get(text)) return declined();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      index = i;
      return std::nullopt;
    }
  }
  return declined();
}

}  // namespace qc::records
