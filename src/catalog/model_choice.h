#pragma once
// A thread's provider instance, model, fast mode, kind, access mode and reasoning, and how it is
// found for an existing thread and for a new one. Pure reads of the catalog's entries.

#include <optional>
#include <span>
#include <string>

#include "catalog/catalog_entry.h"
#include "core/permission_mode.h"
#include "core/reasoning_choice.h"

namespace qc::catalog {

struct ModelChoice {
  std::string instance;
  std::optional<std::string> model;  // none: the agent's own default
  bool fast_mode = false;
  Provider kind = Provider::Claude;
  PermissionMode permission_mode = PermissionMode::Default;
  ReasoningChoice reasoning;
  friend bool operator==(const ModelChoice&, const ModelChoice&) = default;
};

// A project's defaults for new threads, as its effective settings give them.
struct ModelDefaults {
  std::optional<std::string> default_model;  // a model key
  std::optional<std::string> default_reasoning;
  std::optional<std::string> default_access;
};

// The thread's choice (the blank one without a thread), moved to a usable instance when its own
// is gone or disabled: one of the same kind first, else any enabled one (without its model).
ModelChoice session_model_choice(const std::optional<ModelChoice>& thread, std::span<const CatalogEntry> entries);

// The thread's choice moved to a model: its instance, id and kind; reasoning and fast mode kept
// only where the model accepts them.
ModelChoice model_choice_for(const std::optional<ModelChoice>& thread, const ModelEntry& model,
                             std::span<const CatalogEntry> entries);

// A new thread's choice: the active thread's, then the project's default model, reasoning and
// access applied (values that do not parse are ignored one by one).
ModelChoice default_model_choice(const std::optional<ModelChoice>& active_thread, const ModelDefaults& defaults,
                                 std::span<const CatalogEntry> entries);

}  // namespace qc::catalog
