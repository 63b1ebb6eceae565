#include "core/provider.h"

namespace qc {

std::string_view wire_name(Provider provider) {
  switch (provider) {
    case Provider::Claude: return "claude";
    case Provider::Pi: return "pi";
    case Provider::Jcode: return "jcode";
  }
  return "claude";
}

std::string_view label(Provider provider) {
  switch (provider) {
    case Provider::Claude: return "Claude";
    case Provider::Pi: return "Pi";
    case Provider::Jcode: return "jcode";
  }
  return "Claude";
}

std::optional<Provider> parse_provider(std::string_view text) {
  for (Provider p : kAllProviders)
    if (wire_name(p) == text) return p;
  return std::nullopt;
}

}  // namespace qc
