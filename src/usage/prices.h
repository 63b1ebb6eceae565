#pragma once
// The built-in price table of Claude models, and what a row costs and what reading from the
// prompt cache saved.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "usage/usage_records.h"

namespace qc::usage {

// US dollars per million tokens of each kind.
struct TokenRates {
  double input;
  double output;
  double cache_read;
  double cache_write;     // kept five minutes
  double cache_write_1h;  // kept an hour
};

struct ModelPrice {
  std::string_view prefix;
  TokenRates rates;
  // Of each kind, a message's tokens past this many cost `long_rates` (0: one rate throughout).
  std::uint64_t long_context_from = 0;
  TokenRates long_rates{};
};

// The id from its "claude-" on, cut before ':', '@' or '[', without a trailing eight-digit date;
// none without "claude-".
std::optional<std::string> normalize_model_id(std::string_view model);
// The first table row whose prefix the normalised id equals or continues with '-'.
std::optional<ModelPrice> model_price(std::string_view model);

// One message's tokens (a row of a log) priced by kind.
CostVector cost_of(const ModelPrice& price, const TokenCounts& tokens);
// What the cache reads would have cost as input, less what they cost.
double cache_savings(const ModelPrice& price, const TokenCounts& tokens);

}  // namespace qc::usage
