#include "toolkit/key_map.h"

#include <algorithm>

namespace qc::toolkit {

std::optional<KeyBinding> KeyBinding::parse(const KeyBindingRow& entry, std::string* error) {
  auto row = [&] {
    std::string r = "key binding \"" + entry.keystroke + "\"";
    if (!entry.context.empty()) r += " in \"" + entry.context + "\"";
    return r;
  };
  std::string why;
  auto ks = Keystroke::parse(entry.keystroke, &why);
  if (!ks) {
    if (error) *error = row() + ": " + why;
    return std::nullopt;
  }
  if (!entry.action) {
    if (error) *error = row() + ": no action";
    return std::nullopt;
  }
  KeyBinding b;
  b.keystroke = *ks;
  b.action = entry.action;
  b.keystroke_text = entry.keystroke;
  b.context_text = entry.context;
  if (!entry.context.empty()) {
    b.context = KeyContextPredicate::parse(entry.context, &why);
    if (!b.context) {
      if (error) *error = row() + ": " + why;
      return std::nullopt;
    }
  }
  return b;
}

std::optional<std::string> KeyMap::add_bindings(const std::vector<KeyBindingRow>& batch) {
  std::vector<KeyBinding> parsed;
  parsed.reserve(batch.size());
  for (const auto& entry : batch) {
    std::string error;
    auto b = KeyBinding::parse(entry, &error);
    if (!b) return error;
    parsed.push_back(std::move(*b));
  }
  for (auto& b : parsed) bindings_.push_back(std::move(b));
  return std::nullopt;
}

const KeyBinding* KeyMap::match(const std::vector<Keystroke>& candidates,
                                const std::vector<ContextEntry>& chain) const {
  const KeyBinding* best = nullptr;
  long best_depth = -2;
  for (const auto& b : bindings_) {
    if (std::find(candidates.begin(), candidates.end(), b.keystroke) == candidates.end()) continue;
    long depth = -1;  // global
    if (b.context) {
      auto at = b.context->deepest_match(chain);
      if (!at) continue;
      depth = static_cast<long>(*at);
    }
    if (depth >= best_depth) {
      best = &b;
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace qc::toolkit
