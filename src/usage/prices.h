#pragma once
// The built-in price table of Claude models, and what a row costs and what reading from the
// prompt cache saved.

#include <optional>
#include <string>
#include <string_view>

#include "usage/usage_records.h"

namespace qc::usage {

// US dollars per million tokens.
struct ModelPrice {
  std::string_view prefix;
  double input;
  double output;
  double cache_read;
  double cache_write;
};

// The id from its "claude-" on, cut before ':', '@' or '[', without a trailing eight-digit date;
// none without "claude-".
std::optional<std::string> normalize_model_id(std::string_view model);
// The first table row whose prefix the normalised id equals or continues with '-'.
std::optional<ModelPrice> model_price(std::string_view model);

CostVector cost_of(const ModelPrice& price, const TokenCounts& tokens);
double cache_savings(const ModelPrice& price, const TokenCounts& tokens);

}  // namespace qc::usage
