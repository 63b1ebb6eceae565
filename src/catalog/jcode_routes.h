#pragma once
// jcode's routes (a login or key of a model vendor with one model each) as catalog models.

#include <optional>
#include <string>

#include "catalog/probe_readers.h"

namespace qc::catalog {

// The model of one route object; none unless "available" is true and "model" a string.
std::optional<ModelEntry> read_jcode_route(const std::string& instance, const json::Value& route);
// The models of a "runtime_info" answer (first of each id wins) and its plan label
// ("Default {model} via {provider}"); no version.
ProbeData read_jcode_runtime_info(const std::string& instance, const json::Value& answer);

}  // namespace qc::catalog
