#include "json/field_table.h"

#include "json/json.h"

namespace qc::json {
namespace {

const Field* field_named(const Shape& shape, std::string_view key) {
  for (const Field& f : shape.fields)
    if (f.key == key) return &f;
  return nullptr;
}

// Follows `path` from the root record through record fields only; true when the object it
// leads to is a record that has `key` among its own keys.
bool repeats_own_key(const Shape& root, std::span<const PathStep> path, std::string_view key) {
  const Shape* shape = &root;
  bool list = false;
  for (const PathStep& step : path) {
    if (list) {
      if (!step.element) return false;
      list = false;
      continue;
    }
    const Field* f = step.element ? (step.index < shape->fields.size() ? &shape->fields[step.index] : nullptr)
                                  : field_named(*shape, step.key);
    if (!f || !f->inner) return false;
    shape = f->inner;
    list = f->list;
  }
  return !list && field_named(*shape, key);
}

}  // namespace

std::string length_expectation(const Shape& shape) {
  return std::string(shape.description) + " with " + std::to_string(shape.fields.size()) + " elements";
}

ReadOptions read_options(const Shape& root) {
  ReadOptions options;
  options.duplicates = Duplicates::last_wins;
  options.reject_duplicate = [&root](std::span<const PathStep> path, std::string_view key) {
    return repeats_own_key(root, path, key);
  };
  return options;
}

}  // namespace qc::json
