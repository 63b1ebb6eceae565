#include "store/secrets.h"

#include "json/json.h"
#include "store/dirs.h"
#include "store/read_file.h"
#include "store/settings_lists.h"
#include "text/white_space.h"

namespace qc {
namespace {

// The file's map, or none when it is unusable; `exists` tells whether there was a file to read.
std::optional<SecretsMap> read_file(const std::filesystem::path& path, bool& exists) {
  auto text = read_whole_file(path);
  exists = text.has_value();
  if (!text) return std::nullopt;
  auto parsed = json::read(*text, {json::Duplicates::last_wins});
  if (!parsed || !parsed.value->is_object()) return std::nullopt;
  SecretsMap map;
  for (const auto& [key, value] : parsed.value->get_ref<const json::Value::object_t&>()) {
    if (!value.is_string()) return std::nullopt;
    map[key] = value.get<std::string>();
  }
  return map;
}

}  // namespace

std::optional<std::filesystem::path> secrets_path() {
  auto dir = config_dir();
  if (!dir) return std::nullopt;
  return *dir / "secrets.json";
}

std::string secret_key(std::string_view scope, std::string_view name) {
  std::string key(scope);
  key += '/';
  key += text::trim(name);
  return key;
}

SecretsMap load_secrets() {
  auto path = secrets_path();
  if (!path) return {};
  bool exists = false;
  auto map = read_file(*path, exists);
  if (map) return std::move(*map);
  // Kept beside itself before a change writes over it, so no stored secret is lost.
  if (exists) file_writer(*path, {.private_file = true}).keep_rejected();
  return {};
}

void save_secrets(const SecretsMap& secrets) {
  auto path = secrets_path();
  if (!path) return;
  json::Value object = json::Value::object();
  for (const auto& [key, value] : secrets) object[key] = value;
  auto& writer = file_writer(*path, {.private_file = true});
  if (auto error = writer.write(json::write_indented(object))) report_line(SaveFailure{*path, error.message()}.text());
}

bool has_secret(std::string_view scope, std::string_view name) {
  return load_secrets().count(secret_key(scope, name)) != 0;
}

void store_secret(std::string_view scope, std::string_view name, const std::optional<std::string>& value) {
  SecretsMap secrets = load_secrets();
  const std::string key = secret_key(scope, name);
  if (value)
    secrets[key] = *value;
  else
    secrets.erase(key);
  save_secrets(secrets);
}

void rename_secret(std::string_view scope, std::string_view old_name, std::string_view new_name) {
  SecretsMap secrets = load_secrets();
  auto entry = secrets.find(secret_key(scope, old_name));
  if (entry == secrets.end()) return;
  std::string value = std::move(entry->second);
  secrets.erase(entry);
  if (!text::trim(new_name).empty()) secrets[secret_key(scope, new_name)] = std::move(value);
  save_secrets(secrets);
}

std::string usage_hub_secret_key(std::size_t index) { return secret_key("usage_hubs", std::to_string(index)); }

bool store_usage_hub_keys(const std::vector<std::pair<std::size_t, std::string>>& keys) {
  if (!secrets_path()) return false;
  SecretsMap secrets = load_secrets();
  for (const auto& [index, key] : keys) secrets[usage_hub_secret_key(index)] = key;
  save_secrets(secrets);
  return !last_secrets_save_failure();
}

bool store_usage_hub_key(std::size_t index, const std::string& key) { return store_usage_hub_keys({{index, key}}); }

void drop_usage_hub_key(std::size_t index, std::size_t count) {
  SecretsMap secrets = load_secrets();
  bool changed = false;
  for (std::size_t i = index; i < count; ++i) {
    auto next = secrets.find(usage_hub_secret_key(i + 1));
    const std::string here = usage_hub_secret_key(i);
    if (next != secrets.end() && i + 1 < count) {
      secrets[here] = next->second;
      changed = true;
    } else if (secrets.erase(here) != 0) {
      changed = true;
    }
  }
  if (changed) save_secrets(secrets);
}

void fill_usage_hub_keys(std::vector<UsageHub>& hubs) {
  if (hubs.empty()) return;
  const SecretsMap secrets = load_secrets();
  for (std::size_t i = 0; i < hubs.size(); ++i) {
    if (!hubs[i].key.empty()) continue;
    if (auto it = secrets.find(usage_hub_secret_key(i)); it != secrets.end()) hubs[i].key = it->second;
  }
}

std::optional<SaveFailure> last_secrets_save_failure() {
  auto path = secrets_path();
  if (!path) return std::nullopt;
  return file_writer(*path, {.private_file = true}).last_failure();
}

}  // namespace qc
