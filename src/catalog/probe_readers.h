#pragma once
// Turning the agents' replies into catalog data: Claude Rido's initialize reply, its slash
// commands and usage reply, and Pi's model list. Pure: no process, no catalog.

#include <optional>
#include <string>
#include <vector>

#include "catalog/model_entry.h"
#include "json/json.h"

namespace qc::catalog {

// What a successful probe found.
struct ProbeData {
  std::optional<ModelEntry> default_model;
  std::vector<ModelEntry> models;  // in the agent's order
  std::vector<SlashCommand> commands;
  std::optional<std::string> account_email;
  std::optional<std::string> plan_label;
  std::optional<std::string> api_key_source;  // Claude's "apiKeySource"; none for "none"
  std::optional<std::string> version;
  std::optional<json::Value> usage;
};

// Models (the "default" one apart, named after the alias it stands for), commands, account,
// plan label, the API key's source and version of Claude Rido's answer to "initialize". A reply that is not an object
// gives empty data.
ProbeData read_claude_initialize_reply(const std::string& instance, const json::Value& reply);
// One element of the reply's "commands"; none for a hidden ("_…") or nameless command.
std::optional<SlashCommand> read_slash_command(const json::Value& command);
// One element of Pi's model list; none without a string "id" and "provider".
std::optional<ModelEntry> read_pi_model(const std::string& instance, const json::Value& model);
// The answer to "get_usage", unless it says rate limits are not available.
std::optional<json::Value> keep_usage_reply(std::optional<json::Value> reply);

}  // namespace qc::catalog
