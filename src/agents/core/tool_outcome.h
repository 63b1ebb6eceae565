#pragma once
// The outcome of one of the workbench's tools that an agent called through its protocol.

#include <optional>
#include <string>

#include "json/json.h"

namespace qc::agents {

struct ToolOutcome {
  std::optional<json::Value> value;  // the result on success
  std::string error;                 // the error text on failure

  static ToolOutcome success(json::Value result) { return {std::move(result), {}}; }
  static ToolOutcome failure(std::string error_text) { return {std::nullopt, std::move(error_text)}; }
};

}  // namespace qc::agents
