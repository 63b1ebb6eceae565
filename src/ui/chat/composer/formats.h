#pragma once
// Counts and times as the composer writes them.
#include <cstdint>
#include <optional>
#include <string>

namespace qc::chat {

// "999", "1.5k", "12.3k", "1M"; the unit is chosen after rounding, so 999,999 is "1M".
std::string format_token_count(std::uint64_t n);

// "59s", "1m 0s", "1h 1m".
std::string format_elapsed(std::uint64_t seconds);

// The share of the context window in use; none when the window is unknown or 0.
std::optional<double> context_percent(std::optional<std::uint64_t> tokens, std::optional<std::uint64_t> window);

// A percentage as the usage row writes it: whole, halves to even ("12%", "100%").
std::string format_percent(double percent);

// The usage row's context metric: the percentage, else the token count; none without tokens.
std::optional<std::string> context_metric_text(std::optional<std::uint64_t> tokens,
                                               std::optional<std::uint64_t> window);

}  // namespace qc::chat
