#include "paths/home_paths.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace qc {

namespace {

// An empty HOME names no folder; it is treated like an unset one.
std::optional<std::string_view> home_folder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::string_view(home);
}

struct Component {
  enum class Kind { root, current, normal };
  Kind kind;
  std::string_view text;  // a slice of the path, so its position is known
};

// Components with runs of "/" as one separator, no trailing one, and "." kept only
// at the very start of a relative path.
std::vector<Component> components(std::string_view path) {
  std::vector<Component> out;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    out.push_back({Component::Kind::root, path.substr(0, 1)});
    i = 1;
  } else if (path.size() >= 1 && path[0] == '.' && (path.size() == 1 || path[1] == '/')) {
    out.push_back({Component::Kind::current, path.substr(0, 1)});
    i = 1;
  }
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    const size_t end = path.find('/', i);
    const std::string_view part = path.substr(i, end == std::string_view::npos ? path.size() - i : end - i);
    if (part != ".") out.push_back({Component::Kind::normal, part});
    i += part.size();
  }
  return out;
}

bool same(const Component& a, const Component& b) { return a.kind == b.kind && a.text == b.text; }

void append_replacement(std::string& out) { out += "\xEF\xBF\xBD"; }

}  // namespace

std::string utf8_lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // valid range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      append_replacement(out);
      ++i;
      continue;
    }
    size_t j = i + 1;
    int got = 0;
    while (got < need && j < s.size()) {
      const unsigned char b = byte(j);
      const bool ok = got == 0 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
      if (!ok) break;
      ++j;
      ++got;
    }
    if (got == need) {
      out.append(s.substr(i, j - i));
    } else {
      append_replacement(out);  // the lead byte and its valid continuations are one bad sequence
    }
    i = j;
  }
  return out;
}

std::string tilde_path(std::string_view path) {
  const auto home = home_folder();
  if (!home) return utf8_lossy(path);

  const auto home_parts = components(*home);
  const auto parts = components(path);
  if (parts.size() < home_parts.size()) return utf8_lossy(path);
  for (size_t k = 0; k < home_parts.size(); ++k) {
    if (!same(home_parts[k], parts[k])) return utf8_lossy(path);
  }
  if (parts.size() == home_parts.size()) return "~";

  // From the first remaining component to the last, as written in between.
  const char* begin = parts[home_parts.size()].text.data();
  const char* end = parts.back().text.data() + parts.back().text.size();
  return "~/" + utf8_lossy(std::string_view(begin, static_cast<size_t>(end - begin)));
}

std::string expand_home(std::string_view text) {
  const auto home = home_folder();
  if (text.size() >= 2 && text.substr(0, 2) == "~/" && home) {
    const std::string_view rest = text.substr(2);
    if (!rest.empty() && rest.front() == '/') return std::string(rest);
    std::string out(*home);
    if (out.back() != '/') out += '/';
    out += rest;
    return out;
  }
  if (text == "~") return home ? std::string(*home) : std::string("~");
  return std::string(text);
}

}  // namespace qc
