#include "records/project_source.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using json::Value;
using records::Need;
using records::Status;

constexpr std::string_view kTags[] = {"folder", "new", "url", "forge"};
constexpr std::string_view kForges[] = {"git_hub", "git_lab", "azure_dev_ops", "bitbucket", "forgejo"};

constexpr records::Field kFolder[] = {{"path", Need::required}};
constexpr records::Field kNew[] = {{"name", Need::required}};
constexpr records::Field kUrl[] = {{"url", Need::required}};
constexpr records::Field kForge[] = {{"forge", Need::required}, {"repo", Need::required}};
constexpr records::Shape kShapes[] = {{"struct variant ProjectSource::Folder", kFolder},
                                      {"struct variant ProjectSource::New", kNew},
                                      {"struct variant ProjectSource::Url", kUrl},
                                      {"struct variant ProjectSource::Forge", kForge}};
// Every key of every kind, for the duplicate rule of the reader.
constexpr records::Field kAnyKind[] = {{"kind", Need::required}, {"path", Need::required},  {"name", Need::required},
                                       {"url", Need::required},  {"forge", Need::required}, {"repo", Need::required}};

// A variant named by its text or by its number.
template <std::size_t N>
Status take_variant(Value& v, const std::string_view (&names)[N], std::size_t& index) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (n >= N) return records::fault(json::invalid_value(v, "variant index 0 <= i < " + std::to_string(N)));
    index = static_cast<std::size_t>(n);
    return std::nullopt;
  }
  return records::take_tag(v, names, index);
}

// White space at either end (ASCII and the Unicode spaces), which whoever uses the text may trim.
std::size_t space_at(std::string_view s, std::size_t i, bool backwards) {
  static constexpr std::string_view kSpaces[] = {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
                                                 "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
                                                 "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
  if (backwards) {
    if (i == 0) return 0;
    if (std::string_view(" \t\n\v\f\r").find(s[i - 1]) != std::string_view::npos) return 1;
    for (auto sp : kSpaces)
      if (i >= sp.size() && s.substr(i - sp.size(), sp.size()) == sp) return sp.size();
    return 0;
  }
  if (i >= s.size()) return 0;
  if (std::string_view(" \t\n\v\f\r").find(s[i]) != std::string_view::npos) return 1;
  for (auto sp : kSpaces)
    if (s.substr(i, sp.size()) == sp) return sp.size();
  return 0;
}

std::string_view trimmed(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (std::size_t n = space_at(s, begin, false)) begin += n;
  while (end > begin) {
    std::size_t n = space_at(s, end, true);
    if (n == 0) break;
    end -= n;
  }
  return s.substr(begin, end - begin);
}

// Texts handed to git or a forge tool as arguments: one starting with "-" would be an option.
Status take_argument(Value& v, std::string& out, std::string_view expected) {
  if (Status s = records::take(v, out)) return s;
  const std::string_view text = trimmed(out);
  if (!text.empty() && text.front() == '-') return records::fault(json::invalid_value(Value(out), expected));
  return std::nullopt;
}

Status read_fields(Value& v, std::size_t kind, ProjectSource::Kind& out, std::size_t first) {
  using namespace records;
  const Shape& shape = kShapes[kind];
  switch (kind) {
    case 0: {
      auto& k = out.emplace<ProjectSource::Folder>();
      return read_struct(
          v, shape, [&](std::size_t, Value& f) { return take(f, k.path); }, first);
    }
    case 1: {
      auto& k = out.emplace<ProjectSource::New>();
      return read_struct(
          v, shape,
          [&](std::size_t, Value& f) -> Status {
            if (Status s = take(f, k.name)) return s;
            if (!is_plain_folder_name(k.name))
              return fault(json::invalid_value(Value(k.name), "a folder name without \"/\""));
            return std::nullopt;
          },
          first);
    }
    case 2: {
      auto& k = out.emplace<ProjectSource::Url>();
      return read_struct(
          v, shape,
          [&](std::size_t, Value& f) { return take_argument(f, k.url, "a clone URL that does not start with \"-\""); },
          first);
    }
    default: {
      auto& k = out.emplace<ProjectSource::Forge>();
      return read_struct(
          v, shape,
          [&](std::size_t i, Value& f) -> Status {
            if (i == 1) return take_argument(f, k.repo, "a repository name that does not start with \"-\"");
            std::size_t index = 0;
            if (Status s = take_variant(f, kForges, index)) return s;
            k.forge = static_cast<ForgeKind>(index);
            return std::nullopt;
          },
          first);
    }
  }
}
}  // namespace

std::string_view forge_kind_text(ForgeKind kind) { return kForges[static_cast<std::size_t>(kind)]; }

bool is_plain_folder_name(std::string_view name) {
  const std::string_view text = trimmed(name);
  return text != "." && text != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string_view ProjectSource::tag() const { return kTags[kind.index()]; }

json::Error ProjectSource::serialize(std::string& out) const {
  using namespace records;
  const std::size_t start = out.size();
  out += "{\"kind\":";
  put(out, tag());
  if (auto* f = std::get_if<Folder>(&kind)) {
    key(out, "path");
    if (!put_path(out, f->path)) {
      out.resize(start);
      return std::string(kInvalidPath);
    }
  } else if (auto* n = std::get_if<New>(&kind)) {
    key(out, "name");
    put(out, n->name);
  } else if (auto* u = std::get_if<Url>(&kind)) {
    key(out, "url");
    put(out, u->url);
  } else if (auto* g = std::get_if<Forge>(&kind)) {
    key(out, "forge");
    put(out, forge_kind_text(g->forge));
    key(out, "repo");
    put(out, g->repo);
  }
  out += '}';
  return std::nullopt;
}

records::Status take(json::Value& v, ProjectSource& out) {
  using namespace records;
  std::size_t kind = 0;
  if (v.is_object()) {
    auto tag = v.find("kind");
    if (tag == v.end()) return fault(json::missing_field("kind"));
    if (Status s = take_variant(*tag, kTags, kind)) return within(std::move(s), "kind");
    return read_fields(v, kind, out.kind, 0);
  }
  if (v.is_array()) {
    if (v.empty()) return fault(json::missing_field("kind"));
    if (Status s = take_variant(v[0], kTags, kind)) return within(std::move(s), std::size_t{0});
    return read_fields(v, kind, out.kind, 1);
  }
  return fault(json::invalid_type(v, "internally tagged enum ProjectSource"));
}

constexpr records::Shape records::project_source_shape{"internally tagged enum ProjectSource", kAnyKind};

QC_DEFINE_RECORD_READERS(ProjectSource, records::project_source_shape)

}  // namespace qc
