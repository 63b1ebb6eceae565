#include "process/environment.h"

#include <algorithm>

extern char** environ;

namespace qc::process {

Environment Environment::current() {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return from_entries(entries);
}

Environment Environment::from_entries(const std::vector<std::string>& entries) {
  Environment env;
  for (const auto& entry : entries) {
    auto eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    env.set(std::string_view(entry).substr(0, eq), std::string_view(entry).substr(eq + 1));
  }
  return env;
}

const Environment::Entries& Environment::empty() {
  static const Entries none;
  return none;
}

Environment::Entries& Environment::own() {
  if (!entries_) entries_ = std::make_shared<Entries>();
  else if (entries_.use_count() > 1) entries_ = std::make_shared<Entries>(*entries_);
  return *entries_;
}

std::optional<std::string> Environment::get(std::string_view key) const {
  for (const auto& [k, v] : entries()) {
    if (k == key) return v;
  }
  return std::nullopt;
}

void Environment::set(std::string_view key, std::string_view value) {
  const Entries& now = entries();
  const auto at = std::find_if(now.begin(), now.end(), [&](const auto& entry) { return entry.first == key; });
  if (at != now.end() && at->second == value) return;
  const std::size_t index = std::size_t(at - now.begin());
  Entries& mine = own();
  if (index < mine.size()) mine[index].second = std::string(value);
  else mine.emplace_back(std::string(key), std::string(value));
}

void Environment::unset(std::string_view key) {
  if (!contains(key)) return;
  std::erase_if(own(), [&](const auto& entry) { return entry.first == key; });
}

std::vector<std::string> Environment::to_strings() const {
  std::vector<std::string> out;
  out.reserve(entries().size());
  for (const auto& [k, v] : entries()) out.push_back(k + "=" + v);
  return out;
}

}  // namespace qc::process
