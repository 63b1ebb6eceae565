#pragma once

// secrets.json beside settings.json: the values of sensitive environment variables, keyed by
// "<provider instance id>/<variable name>". Nothing is cached; every call reads the file anew.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/atomic_file.h"

namespace qc {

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

// Removes every entry of the scope ("<scope>/…") and writes the file when one was there.
void remove_scope_secrets(std::string_view scope);

// The last failed save of secrets.json, none after a successful one.
std::optional<SaveFailure> last_secrets_save_failure();

}  // namespace qc
