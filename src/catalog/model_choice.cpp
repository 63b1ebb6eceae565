#include "catalog/model_choice.h"

#include <algorithm>

namespace qc::catalog {

namespace {

const CatalogEntry* first_entry(std::span<const CatalogEntry> entries, std::string_view id) {
  for (const auto& e : entries)
    if (e.instance.id == id) return &e;
  return nullptr;
}

bool accepts(const ModelEntry& model, ReasoningLevel level) {
  return std::find(model.efforts.begin(), model.efforts.end(), level) != model.efforts.end();
}

}  // namespace

ModelChoice session_model_choice(const std::optional<ModelChoice>& thread, std::span<const CatalogEntry> entries) {
  ModelChoice base = thread.value_or(ModelChoice{});
  if (const auto* own = first_entry(entries, base.instance); own && own->instance.enabled) return base;
  for (const auto& e : entries) {
    if (e.instance.enabled && e.instance.kind == base.kind) {
      base.instance = e.instance.id;
      return base;
    }
  }
  for (const auto& e : entries) {
    if (e.instance.enabled) {
      base.instance = e.instance.id;
      base.kind = e.instance.kind;
      base.model.reset();
      base.fast_mode = false;
      base.reasoning = ReasoningChoice::default_choice();
      return base;
    }
  }
  if (base.instance.empty()) base.instance = std::string(wire_name(base.kind));
  return base;
}

ModelChoice model_choice_for(const std::optional<ModelChoice>& thread, const ModelEntry& model,
                             std::span<const CatalogEntry> entries) {
  ModelChoice choice = session_model_choice(thread, entries);
  choice.instance = model.instance;
  choice.model = model.id;
  choice.kind = model.kind;
  choice.fast_mode = choice.fast_mode && model.fast_mode;
  switch (choice.reasoning.kind) {
    case ReasoningChoice::Kind::Default: break;
    case ReasoningChoice::Kind::Level:
      if (!accepts(model, choice.reasoning.level)) choice.reasoning = ReasoningChoice::default_choice();
      break;
    case ReasoningChoice::Kind::Ultracode:
    case ReasoningChoice::Kind::Ultrathink:
      if (model.kind != Provider::Claude) choice.reasoning = ReasoningChoice::default_choice();
      break;
  }
  return choice;
}

ModelChoice default_model_choice(const std::optional<ModelChoice>& active_thread, const ModelDefaults& defaults,
                                 std::span<const CatalogEntry> entries) {
  ModelChoice choice = session_model_choice(active_thread, entries);

  if (defaults.default_model) {
    const std::string& key = *defaults.default_model;
    const ModelEntry* named = nullptr;
    for (const auto& e : entries) {
      for (const auto& m : e.models)
        if (model_key(m) == key) {
          named = &m;
          break;
        }
      if (named) break;
    }
    if (named) {
      choice = model_choice_for(active_thread, *named, entries);
    } else if (auto colon = key.find(':'); colon != std::string::npos) {
      const std::string instance = key.substr(0, colon);
      if (const auto* e = first_entry(entries, instance); e && e->instance.enabled) {
        choice.instance = instance;
        choice.kind = e->instance.kind;
        choice.model = key.substr(colon + 1);
      }
    }
  }

  if (defaults.default_reasoning) {
    if (auto parsed = parse_reasoning_choice(*defaults.default_reasoning)) {
      const ModelEntry* model = nullptr;
      if (const auto* e = first_entry(entries, choice.instance)) {
        if (!choice.model) {
          if (e->default_model) model = &*e->default_model;
        } else {
          for (const auto& m : e->models)
            if (m.id == *choice.model) {
              model = &m;
              break;
            }
        }
      }
      switch (parsed->kind) {
        case ReasoningChoice::Kind::Default: choice.reasoning = *parsed; break;
        case ReasoningChoice::Kind::Level:
          choice.reasoning = !model || accepts(*model, parsed->level) ? *parsed : ReasoningChoice::default_choice();
          break;
        case ReasoningChoice::Kind::Ultracode:
        case ReasoningChoice::Kind::Ultrathink:
          choice.reasoning = choice.kind == Provider::Claude ? *parsed : ReasoningChoice::default_choice();
          break;
      }
    }
  }

  if (defaults.default_access) {
    if (auto mode = parse_permission_mode(*defaults.default_access)) choice.permission_mode = *mode;
  }
  return choice;
}

}  // namespace qc::catalog
