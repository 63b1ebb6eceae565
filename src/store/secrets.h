#pragma once

// secrets.json beside settings.json: the values of sensitive environment variables, keyed by
// "<provider instance id>/<variable name>". Nothing is cached; every call reads the file anew.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/atomic_file.h"

namespace qc {

struct UsageHub;

using SecretsMap = std::map<std::string, std::string>;  // ordered by byte value of the key

// settings.json's folder with "secrets.json"; none when there is no configuration folder.
std::optional<std::filesystem::path> secrets_path();

// scope + "/" + name with Unicode white space removed from both ends of the name.
std::string secret_key(std::string_view scope, std::string_view name);

// The whole map; empty when there is no file or it cannot be used (nothing printed).
SecretsMap load_secrets();

// Replaces the file (bits 0600) with the map; a failure is printed and kept.
void save_secrets(const SecretsMap& secrets);

bool has_secret(std::string_view scope, std::string_view name);

// With a value: sets the entry (an empty value is stored as such); without: removes it. Always
// writes the file.
void store_secret(std::string_view scope, std::string_view name, const std::optional<std::string>& value);

// Moves the entry to the new name (dropped when the new name is blank) and writes the file;
// without an entry under the old name nothing is written.
void rename_secret(std::string_view scope, std::string_view old_name, std::string_view new_name);

// ---- Usage hubs' management keys, by the hub's position in `usage_hubs` ----
// "usage_hubs/<index>".
std::string usage_hub_secret_key(std::size_t index);
// Writes the keys at once; false (nothing lost: the caller keeps them) when the file could not
// be written.
bool store_usage_hub_keys(const std::vector<std::pair<std::size_t, std::string>>& keys);
bool store_usage_hub_key(std::size_t index, const std::string& key);
// The hub at `index` of a list of `count` went: the keys after it move down one place.
void drop_usage_hub_key(std::size_t index, std::size_t count);
// Each hub's key from the secrets, where the record holds none.
void fill_usage_hub_keys(std::vector<UsageHub>& hubs);

// The last failed save of secrets.json, none after a successful one.
std::optional<SaveFailure> last_secrets_save_failure();

}  // namespace qc
