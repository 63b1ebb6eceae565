#pragma once
// An explicit environment for a child process: built by the caller, passed whole to execve.
// Copies share their entries until one of them changes (every session copies the program's).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qc::process {

class Environment {
 public:
  Environment() = default;
  // A copy of this process's own environment.
  static Environment current();
  // From "KEY=VALUE" entries; an entry without "=" is ignored, a later key replaces an earlier one.
  static Environment from_entries(const std::vector<std::string>& entries);

  std::optional<std::string> get(std::string_view key) const;
  bool contains(std::string_view key) const { return get(key).has_value(); }
  // Sets or replaces; an existing key keeps its position.
  void set(std::string_view key, std::string_view value);
  void unset(std::string_view key);

  using Entries = std::vector<std::pair<std::string, std::string>>;
  const Entries& entries() const { return entries_ ? *entries_ : empty(); }
  // "KEY=VALUE" texts in order, as execve takes them.
  std::vector<std::string> to_strings() const;

  friend bool operator==(const Environment& a, const Environment& b) { return a.entries() == b.entries(); }

 private:
  static const Entries& empty();
  Entries& own();  // the entries, no longer shared with any copy

  std::shared_ptr<Entries> entries_;
};

}  // namespace qc::process
