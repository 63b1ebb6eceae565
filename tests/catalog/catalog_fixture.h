// Small builders shared by the catalog's tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/catalog_entry.h"
#include "json/json.h"

namespace qc::catalog::test {

inline ModelEntry model(std::string instance, std::string id, Provider kind = Provider::Claude) {
  ModelEntry m;
  m.instance = std::move(instance);
  m.resolved = id;
  m.display_name = id;
  m.id = std::move(id);
  m.kind = kind;
  return m;
}

inline ProviderInstance instance(std::string id, Provider kind = Provider::Claude, bool enabled = true) {
  ProviderInstance p;
  p.id = std::move(id);
  p.kind = kind;
  p.enabled = enabled;
  return p;
}

inline json::Value parse(const std::string& text) {
  auto parsed = json::read(text, {.duplicates = json::Duplicates::last_wins});
  if (!parsed) throw std::runtime_error(parsed.error.text());
  return std::move(*parsed.value);
}

// A file of tests/catalog/fixtures, recorded from the real programs.
inline json::Value fixture(const std::string& name) {
  const char* source = std::getenv("QC_SOURCE_DIR");
#ifdef QC_TEST_SOURCE_DIR
  if (!source || !*source) source = QC_TEST_SOURCE_DIR;
#endif
  std::ifstream in(std::string(source ? source : ".") + "/tests/catalog/fixtures/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

inline std::vector<std::string> ids(const std::vector<ModelEntry>& models) {
  std::vector<std::string> out;
  for (const auto& m : models) out.push_back(m.id);
  return out;
}

}  // namespace qc::catalog::test
