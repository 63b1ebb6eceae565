#include "git/paths.h"

#include <algorithm>

namespace qc::git {

namespace {

// Components without the empty one a trailing separator leaves.
std::vector<std::filesystem::path> parts(const std::filesystem::path& p) {
  std::vector<std::filesystem::path> out;
  for (const auto& part : p.lexically_normal()) {
    if (!part.empty()) out.push_back(part);
  }
  return out;
}

}  // namespace

std::filesystem::path real_path(const std::filesystem::path& path) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(path, ec);
  if (!ec) return canonical;
  auto absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

std::optional<std::filesystem::path> relative_below(const std::filesystem::path& path,
                                                    const std::filesystem::path& top) {
  const auto p = parts(real_path(path));
  const auto t = parts(real_path(top));
  if (t.size() > p.size() || !std::equal(t.begin(), t.end(), p.begin())) return std::nullopt;
  std::filesystem::path rest;
  for (auto it = p.begin() + static_cast<std::ptrdiff_t>(t.size()); it != p.end(); ++it) rest /= *it;
  return rest;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) { return parts(a) == parts(b); }

}  // namespace qc::git
