#include "toolkit/key_map.h"

#include <algorithm>

#include <QQmlEngine>

namespace qc::toolkit {
namespace {

constexpr const char* kKeyMapProperty = "_qc_key_map";

}  // namespace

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

const KeyBinding* KeyMap::binding_of(ActionTypeId action, std::string_view context) const {
  for (const auto& b : bindings_)
    if (b.action->type_id() == action && b.context_text == context) return &b;
  return nullptr;
}

std::string KeyMap::shortcut_label(ActionTypeId action, std::string_view context) const {
  const KeyBinding* b = binding_of(action, context);
  return b ? keystroke_label(b->keystroke) : std::string();
}

void set_engine_key_map(QQmlEngine& engine, const KeyMap* map) {
  engine.setProperty(kKeyMapProperty, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(map))));
}

const KeyMap* engine_key_map(const QObject* object) {
  const QQmlEngine* engine = object ? qmlEngine(object) : nullptr;
  return engine ? static_cast<const KeyMap*>(engine->property(kKeyMapProperty).value<void*>()) : nullptr;
}

}  // namespace qc::toolkit
