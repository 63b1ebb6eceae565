// The value kinds that need more than a line.
#include "remote/protocol/kinds.h"

#include "text/utf8.h"

namespace qc::remote::wire {

std::string elements(std::size_t n) { return std::to_string(n) + (n == 1 ? " element" : " elements"); }

Error Path::write(std::string& out, const std::filesystem::path& in) {
  if (!qc::text::is_valid_utf8(in.native())) return std::string(json::invalid_path_text);
  json::append_string(out, in.native());
  return std::nullopt;
}

Error ProviderKind::read(const Value& v, Provider& out) {
  static constexpr std::string_view names[] = {"claude", "pi", "jcode"};
  const std::string* name = nullptr;
  if (v.is_string()) {
    name = &v.get_ref<const std::string&>();
  } else if (v.is_object()) {
    if (v.size() != 1) return json::invalid_value(v, "map with a single key");
    const auto& data = v.begin().value();
    name = &v.begin().key();
    if (!(data.is_null() || (data.is_object() && data.empty()))) return json::invalid_type(data, "unit variant");
  } else {
    return json::invalid_type(v, json::expect::enumeration);
  }
  auto provider = parse_provider(*name);
  if (!provider) return json::unknown_variant(*name, names);
  out = *provider;
  return std::nullopt;
}

Error ProviderKind::write(std::string& out, Provider in) {
  json::append_string(out, to_text(in));
  return std::nullopt;
}

Error Texts::read(const Value& v, std::vector<std::string>& out) { return json::read_value(v, out); }

Error Texts::write(std::string& out, const std::vector<std::string>& in) {
  out += '[';
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (i > 0) out += ',';
    json::append_string(out, in[i]);
  }
  out += ']';
  return std::nullopt;
}

namespace {
constexpr std::array<Member<Upload>, 2> kUploadMembers{
    member<&Upload::name, Text>("name", Presence::required),
    member<&Upload::data, Text>("data", Presence::required),
};

struct UploadKind {
  static Error read(const Value& v, Upload& out) {
    auto r = read_record(v, std::span<const Member<Upload>>(kUploadMembers), "struct Upload", true);
    if (!r) return std::move(r.error);
    out = std::move(*r.value);
    return std::nullopt;
  }
  static Error write(std::string& out, const Upload& in) {
    return write_record(out, std::span<const Member<Upload>>(kUploadMembers), in);
  }
};
}  // namespace

Error Uploads::read(const Value& v, std::vector<Upload>& out) { return List<Upload, UploadKind>::read(v, out); }
Error Uploads::write(std::string& out, const std::vector<Upload>& in) {
  return List<Upload, UploadKind>::write(out, in);
}

Error AnyValue::read(const Value& v, std::optional<Value>& out) {
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  Value kept = v;
  if (frame_has_repeats())
    if (auto e = settle_repeats(kept, nullptr)) return e;
  out = std::move(kept);
  return std::nullopt;
}

Error AnyValue::write(std::string& out, const std::optional<Value>& in) {
  if (in) {
    json::append_compact(out, *in);
  } else {
    out += "null";
  }
  return std::nullopt;
}

Error ObjectValue::read(const Value& v, Value& out) {
  if (!v.is_object()) return json::invalid_type(v, json::expect::map);
  Value kept = v;
  if (frame_has_repeats())
    if (auto e = settle_repeats(kept, nullptr)) return e;
  out = std::move(kept);
  return std::nullopt;
}

Error ObjectValue::write(std::string& out, const Value& in) {
  json::append_compact(out, in);
  return std::nullopt;
}

}  // namespace qc::remote::wire
