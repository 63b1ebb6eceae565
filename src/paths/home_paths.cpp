#include "paths/home_paths.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "text/utf8.h"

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

}  // namespace

std::string tilde_path(std::string_view path) {
  const auto home = home_folder();
  if (!home) return text::utf8_lossy(path);

  const auto home_parts = components(*home);
  const auto parts = components(path);
  if (parts.size() < home_parts.size()) return text::utf8_lossy(path);
  for (size_t k = 0; k < home_parts.size(); ++k) {
    if (!same(home_parts[k], parts[k])) return text::utf8_lossy(path);
  }
  if (parts.size() == home_parts.size()) return "~";

  // From the first remaining component to the last, as written in between.
  const char* begin = parts[home_parts.size()].text.data();
  const char* end = parts.back().text.data() + parts.back().text.size();
  return "~/" + text::utf8_lossy(std::string_view(begin, static_cast<size_t>(end - begin)));
}

std::string expand_home(std::string_view text) { return expand_home(text, home_folder()); }

std::string expand_home(std::string_view text, std::optional<std::string_view> home) {
  if (home && home->empty()) home.reset();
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
