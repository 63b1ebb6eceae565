#pragma once
// What the catalog holds of one provider instance, and the functions that work on one entry.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/model_entry.h"
#include "json/json.h"
#include "store/settings_lists.h"

namespace qc::catalog {

struct ProbeStatus {
  enum class Kind : std::uint8_t { Off, Checking, Ready, Missing, Failed };
  Kind kind = Kind::Checking;
  std::string message;  // for Failed

  static ProbeStatus off() { return {Kind::Off, {}}; }
  static ProbeStatus checking() { return {Kind::Checking, {}}; }
  static ProbeStatus ready() { return {Kind::Ready, {}}; }
  static ProbeStatus missing() { return {Kind::Missing, {}}; }
  static ProbeStatus failed(std::string text) { return {Kind::Failed, std::move(text)}; }

  friend bool operator==(const ProbeStatus&, const ProbeStatus&) = default;
};

struct CatalogEntry {
  std::optional<ModelEntry> default_model;  // Claude's own "default"; never in the model lists
  ProviderInstance instance;                // a full copy of the settings record
  std::vector<ModelEntry> models;           // visible list: probed plus custom, in model_order
  std::vector<ModelEntry> probed_models;    // as the agent reported them at its last probe
  std::vector<SlashCommand> commands;
  std::optional<std::string> account_email;
  std::optional<std::string> plan_label;
  // Where Claude Rido takes an API key from ("ANTHROPIC_API_KEY"), as it said at its last probe.
  std::optional<std::string> api_key_source;
  std::optional<std::string> version;
  std::optional<std::string> latest_version;
  ProbeStatus status;
  std::optional<json::Value> usage;       // the agent's plan-usage reply
  std::optional<std::int64_t> probed_at;  // ms since the epoch when a probe result was applied
  bool probing = false;
};

// Checking when the instance is enabled, else Off; nothing known yet.
CatalogEntry new_catalog_entry(const ProviderInstance& instance);

// Recomputes `models` from `probed_models` and the instance's custom models, ordered by
// `model_order` (keys listed there first, in its order; the rest keep their own order).
void rebuild_model_list(CatalogEntry& entry, const std::vector<std::string>& model_order);

}  // namespace qc::catalog
