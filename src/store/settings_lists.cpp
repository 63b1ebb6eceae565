#include "store/settings_lists.h"

#include <algorithm>
#include <array>

#include "store/settings_codec.h"

namespace qc {

using settings_codec::Field;
using settings_codec::field;

namespace {

constexpr std::array<Field<EnvVar>, 3> kEnvVar = {
    field<&EnvVar::key>("key"),
    field<&EnvVar::value>("value"),
    field<&EnvVar::sensitive>("sensitive"),
};

constexpr std::array<Field<CustomModel>, 2> kCustomModel = {
    field<&CustomModel::slug>("slug"),
    field<&CustomModel::name>("name"),
};

constexpr std::array<Field<ProviderInstance>, 11> kProviderInstance = {
    field<&ProviderInstance::id>("id"),
    field<&ProviderInstance::kind>("kind"),
    field<&ProviderInstance::name>("name"),
    field<&ProviderInstance::enabled>("enabled"),
    field<&ProviderInstance::binary>("binary"),
    field<&ProviderInstance::home>("home"),
    field<&ProviderInstance::args>("args"),
    field<&ProviderInstance::env>("env"),
    field<&ProviderInstance::accent>("accent"),
    field<&ProviderInstance::auto_compact>("auto_compact"),
    field<&ProviderInstance::custom_models>("custom_models"),
};

constexpr std::array<Field<UsageHub>, 4> kUsageHub = {
    field<&UsageHub::name>("name"),
    field<&UsageHub::kind>("kind"),
    field<&UsageHub::url>("url"),
    field<&UsageHub::key>("key"),
};

constexpr std::array<Field<RemoteHost>, 6> kRemoteHost = {
    field<&RemoteHost::id>("id"),           field<&RemoteHost::name>("name"),
    field<&RemoteHost::address>("address"), field<&RemoteHost::key>("key"),
    field<&RemoteHost::enabled>("enabled"), field<&RemoteHost::settings_offered>("settings_offered"),
};

template <class R, std::size_t N>
std::optional<R> read(const json::Value& value, const std::array<Field<R>, N>& fields, std::string_view name,
                      std::string* error) {
  R record;
  std::string fault;
  if (!settings_codec::read_record(value, std::span<const Field<R>>(fields), name, record, fault)) {
    if (error) *error = std::move(fault);
    return std::nullopt;
  }
  return record;
}

}  // namespace

#define QC_LIST_RECORD(Type, table)                                                   \
  std::optional<Type> Type::from_json(const json::Value& value, std::string* error) { \
    return read(value, table, "struct " #Type, error);                                \
  }                                                                                   \
  json::Value Type::to_json_value() const {                                           \
    return settings_codec::write_record(*this, std::span<const Field<Type>>(table));  \
  }                                                                                   \
  void Type::serialize(std::string& out, int depth) const {                           \
    settings_codec::append_indented(out, to_json_value(), depth);                     \
  }

QC_LIST_RECORD(EnvVar, kEnvVar)
QC_LIST_RECORD(CustomModel, kCustomModel)
QC_LIST_RECORD(ProviderInstance, kProviderInstance)
QC_LIST_RECORD(UsageHub, kUsageHub)
QC_LIST_RECORD(RemoteHost, kRemoteHost)

#undef QC_LIST_RECORD

std::optional<unsigned> auto_compact_tokens(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != ',' && c != '_') digits += c;
  std::string_view rest = digits;
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  unsigned long long n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    n = std::min<unsigned long long>(n * 10 + static_cast<unsigned>(c - '0'), 10'000'000);  // no overflow
  }
  if (n < 100000 || n > 1000000) return std::nullopt;
  return static_cast<unsigned>(n);
}

}  // namespace qc
