#pragma once

// The list records kept inside the settings: provider instances with their environment and
// custom models, usage hubs and saved remote environments.

#include <optional>
#include <string>
#include <vector>

#include "core/settings_enums.h"
#include "json/value_fwd.h"

namespace qc {

// One environment variable of a provider instance. A sensitive variable's value lives in
// secrets.json under secret_key(instance id, key); `value` stays empty for it.
struct EnvVar {
  std::string key;
  std::string value;
  bool sensitive = false;

  // Reads an object (unknown members skipped, absent keys defaulted) or a positional array.
  // On failure returns none and, when `error` is given, the description of the first fault.
  static std::optional<EnvVar> from_json(const json::Value& value, std::string* error = nullptr);
  json::Value to_json_value() const;
  // Appends the record's indented object to `out`; `depth` is the nesting depth of the line
  // on which the object opens.
  void serialize(std::string& out, int depth) const;

  friend bool operator==(const EnvVar&, const EnvVar&) = default;
};

// A model the user added to a provider instance.
struct CustomModel {
  std::string slug;
  std::string name;

  static std::optional<CustomModel> from_json(const json::Value& value, std::string* error = nullptr);
  json::Value to_json_value() const;
  void serialize(std::string& out, int depth) const;

  friend bool operator==(const CustomModel&, const CustomModel&) = default;
};

// One configured agent program. Identity is `id`; lookups take the first match in list order.
struct ProviderInstance {
  std::string id = "claude";
  Provider kind = Provider::Claude;
  std::string name;
  bool enabled = true;
  std::string binary;
  std::string home;
  std::string args;  // one text, split by the launch
  std::vector<EnvVar> env;
  std::string accent;
  std::string auto_compact;  // as typed; see auto_compact_tokens
  std::vector<CustomModel> custom_models;

  static std::optional<ProviderInstance> from_json(const json::Value& value, std::string* error = nullptr);
  json::Value to_json_value() const;
  void serialize(std::string& out, int depth) const;

  friend bool operator==(const ProviderInstance&, const ProviderInstance&) = default;
};

// One usage hub; addressed by its position in `usage_hubs`. Its `key` lives in secrets.json under
// usage_hub_secret_key(position); the record holds one only from an older settings.json, until
// start-up moves it.
struct UsageHub {
  std::string name;
  std::string kind;  // free text; the program makes "cliproxy"
  std::string url;
  std::string key;

  static std::optional<UsageHub> from_json(const json::Value& value, std::string* error = nullptr);
  json::Value to_json_value() const;
  void serialize(std::string& out, int depth) const;

  friend bool operator==(const UsageHub&, const UsageHub&) = default;
};

// One saved remote environment (another machine's link server).
struct RemoteHost {
  std::string id;
  std::string name;
  std::string address;
  std::string key;
  bool enabled = false;
  bool settings_offered = false;

  static std::optional<RemoteHost> from_json(const json::Value& value, std::string* error = nullptr);
  json::Value to_json_value() const;
  void serialize(std::string& out, int depth) const;

  friend bool operator==(const RemoteHost&, const RemoteHost&) = default;
};

// The auto-compact threshold a provider's `auto_compact` text stands for: spaces, commas and
// underscores removed, an optional leading "+", a whole number from 100000 to 1000000.
std::optional<unsigned> auto_compact_tokens(std::string_view text);

}  // namespace qc
