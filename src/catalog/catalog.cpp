#include "catalog/catalog.h"

#include <QDateTime>
#include <algorithm>

#include "agents/core/agent_program.h"
#include "catalog/model_traits.h"
#include "catalog/release_check.h"
#include "jobs/jobs.h"
#include "store/settings_store.h"

namespace qc::catalog {

CatalogServices CatalogServices::defaults(jobs::Jobs& jobs) {
  CatalogServices services;
  services.jobs = &jobs;
  services.provider_instances = [] { return settings_store::provider_instances(); };
  services.model_order = [] { return settings_store::model_order(); };
  services.is_model_hidden = [](const std::string& key) { return settings_store::is_model_hidden(key); };
  services.update_checks = [] { return settings_store::update_checks(); };
  services.now_ms = [] { return std::max<std::int64_t>(0, QDateTime::currentMSecsSinceEpoch()); };
  services.releases = std::make_shared<ReleaseChecker>(&ReleaseChecker::machine_sources);
  return services;
}

Catalog::Catalog(CatalogServices services, const std::vector<ProviderInstance>& providers,
                 std::vector<std::string> favorites, QObject* parent)
    : QObject(parent), services_(std::move(services)), favorites_(std::move(favorites)) {
  if (services_.releases && !services_.probe.latest_release) {
    services_.probe.latest_release = [releases = services_.releases](Provider kind) {
      return releases->latest_release(kind);
    };
  }
  entries_.reserve(providers.size());
  for (const auto& instance : providers) entries_.push_back(new_catalog_entry(instance));
}

Catalog::~Catalog() {
  // Probes still waiting stop, so quitting does not wait for their time limits.
  if (services_.probe.cancelled) services_.probe.cancelled->store(true);
}

const CatalogEntry* Catalog::entry(std::string_view instance) const {
  for (const auto& e : entries_)
    if (e.instance.id == instance) return &e;
  return nullptr;
}

CatalogEntry* Catalog::find(std::string_view instance) {
  return const_cast<CatalogEntry*>(static_cast<const Catalog*>(this)->entry(instance));
}

void Catalog::notify() {
  ++generation_;
  emit changed();
}

void Catalog::probe_all_providers() {
  std::vector<std::string> ids;
  ids.reserve(entries_.size());
  for (const auto& e : entries_) ids.push_back(e.instance.id);
  for (const auto& id : ids) probe_provider(id);
}

void Catalog::probe_provider(const std::string& instance) {
  const bool check_updates = services_.update_checks ? services_.update_checks() : false;
  CatalogEntry* entry = find(instance);
  if (!entry) return;
  if (!entry->instance.enabled) {
    entry->status = ProbeStatus::off();
    notify();
    return;
  }
  if (entry->probing) return;
  entry->probing = true;
  if (!entry->probed_at) entry->status = ProbeStatus::checking();
  ProbeRequest request{entry->instance, check_updates};
  notify();
  if (!services_.jobs) return;
  services_.jobs->run_long(
      "probe", this, [request = std::move(request), context = services_.probe] { return run_probe(request, context); },
      [this, instance](ProbeReport report) { apply_probe_report(instance, std::move(report)); });
}

void Catalog::apply_probe_report(const std::string& instance, ProbeReport report) {
  CatalogEntry* entry = find(instance);
  if (!entry) return;
  entry->probing = false;
  entry->probed_at = services_.now_ms ? services_.now_ms() : 0;
  if (report.latest_version) entry->latest_version = std::move(report.latest_version);
  const bool claude = entry->instance.kind == Provider::Claude;
  const auto order = services_.model_order ? services_.model_order() : std::vector<std::string>{};
  if (auto* error = std::get_if<ProbeStatus>(&report.outcome)) {
    if (entry->instance.enabled) entry->status = *error;
    if (!claude) {
      entry->probed_models.clear();
      rebuild_model_list(*entry, order);
    }
  } else {
    auto& data = std::get<ProbeData>(report.outcome);
    entry->status = ProbeStatus::ready();
    if (!claude || !data.models.empty()) {
      entry->probed_models = std::move(data.models);
      rebuild_model_list(*entry, order);
      entry->default_model = std::move(data.default_model);
    }
    if (data.account_email) entry->account_email = std::move(data.account_email);
    if (data.plan_label) entry->plan_label = std::move(data.plan_label);
    // A key taken away is gone at the next probe, unlike a login the answer may leave out.
    if (claude) entry->api_key_source = std::move(data.api_key_source);
    if (data.version) entry->version = std::move(data.version);
    if (data.usage) entry->usage = std::move(data.usage);
    if (!data.commands.empty()) entry->commands = std::move(data.commands);
  }
  notify();
}

void Catalog::health_tick(std::chrono::steady_clock::time_point now, std::uint64_t health_check_secs,
                          bool saving_power) {
  if (saving_power || health_check_secs == 0) return;
  if (last_health_probe_ && now - *last_health_probe_ < std::chrono::seconds(health_check_secs)) return;
  last_health_probe_ = now;
  probe_all_providers();
}

void Catalog::sync_providers_from_settings() {
  const auto instances =
      services_.provider_instances ? services_.provider_instances() : std::vector<ProviderInstance>{};
  const auto order = services_.model_order ? services_.model_order() : std::vector<std::string>{};
  std::vector<CatalogEntry> next;
  std::vector<std::string> to_probe;
  next.reserve(instances.size());
  for (const auto& record : instances) {
    const CatalogEntry* current = entry(record.id);
    if (!current) {
      next.push_back(new_catalog_entry(record));
      to_probe.push_back(record.id);
      continue;
    }
    CatalogEntry copy = *current;
    if (!(copy.instance == record)) {
      copy.instance = record;
      rebuild_model_list(copy, order);
      if (!record.enabled) copy.status = ProbeStatus::off();
      to_probe.push_back(record.id);
    }
    next.push_back(std::move(copy));
  }
  entries_ = std::move(next);
  for (const auto& id : to_probe) probe_provider(id);
  notify();
}

void Catalog::apply_claude_initialize_reply(const std::string& instance, const json::Value& reply) {
  ProbeData data = read_claude_initialize_reply(instance, reply);
  CatalogEntry* entry = find(instance);
  if (!entry) return;
  bool changed = entry->status.kind != ProbeStatus::Kind::Ready;
  if (data.account_email && entry->account_email != data.account_email) {
    entry->account_email = std::move(data.account_email);
    entry->plan_label = std::move(data.plan_label);
    changed = true;
  }
  if (data.api_key_source != entry->api_key_source) {
    entry->api_key_source = std::move(data.api_key_source);
    changed = true;
  }
  if (!data.models.empty() && data.models != entry->probed_models) {
    entry->probed_models = std::move(data.models);
    rebuild_model_list(*entry, services_.model_order ? services_.model_order() : std::vector<std::string>{});
    entry->default_model = std::move(data.default_model);
    changed = true;
  }
  if (!data.commands.empty() && data.commands != entry->commands) {
    entry->commands = std::move(data.commands);
    changed = true;
  }
  entry->status = ProbeStatus::ready();
  if (changed) notify();
}

void Catalog::toggle_favorite_model(const ModelEntry& model) {
  const std::string key = model_key(model);
  auto found = std::find(favorites_.begin(), favorites_.end(), key);
  if (found != favorites_.end())
    favorites_.erase(found);
  else
    favorites_.push_back(key);
  if (services_.set_favorites) services_.set_favorites(favorites_);
  notify();
}

void Catalog::rebuild_model_lists() {
  const auto order = services_.model_order ? services_.model_order() : std::vector<std::string>{};
  for (auto& e : entries_) rebuild_model_list(e, order);
  notify();
}

std::vector<ModelDropdownGroup> Catalog::model_dropdown_groups(bool leave_out_jcode) const {
  std::vector<ModelDropdownGroup> groups;
  for (const auto& e : entries_) {
    if (!e.instance.enabled || (leave_out_jcode && e.instance.kind == Provider::Jcode)) continue;
    ModelDropdownGroup group;
    group.label = agents::display_name(e.instance);
    for (const auto& model : e.models) {
      std::string key = model_key(model);
      if (services_.is_model_hidden && services_.is_model_hidden(key)) continue;
      group.options.push_back({std::move(key), model_option_label(model)});
    }
    switch (e.status.kind) {
      case ProbeStatus::Kind::Checking: group.empty_caption = "Asking for its models…"; break;
      case ProbeStatus::Kind::Missing: group.empty_caption = "Not installed"; break;
      case ProbeStatus::Kind::Failed: group.empty_caption = "Didn't list its models"; break;
      case ProbeStatus::Kind::Ready:
      case ProbeStatus::Kind::Off: group.empty_caption = "No models"; break;
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

ProviderUpdateNotice Catalog::finish_provider_update(const std::string& instance, const std::string& label,
                                                     const Result<void>& outcome) {
  ProviderUpdateNotice notice;
  notice.success = outcome.has_value();
  notice.text = outcome ? "Updated with " + label + "." : label + " failed: " + outcome.error().text();
  probe_provider(instance);
  return notice;
}

}  // namespace qc::catalog
