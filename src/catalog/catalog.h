#pragma once
// The catalog: what every configured agent program offers (models, slash commands, account,
// versions, the state of its probes) and the favourite models. A QObject of the UI thread,
// owned by the application context; probes run on long-job threads and come back here.
//
// Views read `entries()` and `favorites()` and redraw on `changed()`; `generation()` grows with
// every change, so a view model can tell whether what it built is still current. Nothing
// outside keeps references into the entries: readers copy what they need and pass ids and keys.

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "catalog/probe.h"
#include "core/result.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::catalog {

class ReleaseChecker;

struct ModelOption {
  std::string value;  // the model key
  std::string label;  // model_option_label
  friend bool operator==(const ModelOption&, const ModelOption&) = default;
};

// One group of a settings model dropdown: one enabled instance.
struct ModelDropdownGroup {
  std::string label;  // the instance's display name
  std::vector<ModelOption> options;
  std::string empty_caption;  // shown when `options` is empty
};

// A toast for the end of a provider program update.
struct ProviderUpdateNotice {
  bool success = false;
  std::string text;  // "Updated with {label}." or "{label} failed: {error}"
};

// What the catalog uses of its surroundings; `defaults` reads the settings store.
struct CatalogServices {
  jobs::Jobs* jobs = nullptr;
  std::function<std::vector<ProviderInstance>()> provider_instances;
  std::function<std::vector<std::string>()> model_order;
  std::function<bool(const std::string& model_key)> is_model_hidden;
  std::function<bool()> update_checks;
  std::function<void(std::vector<std::string>)> set_favorites;  // the app's: through its settings service
  std::function<std::int64_t()> now_ms;                         // wall clock
  ProbeContext probe;                                           // its latest_release is set from `releases`
  std::shared_ptr<ReleaseChecker> releases;

  // The settings store, this process's environment and the machine's release sources; no
  // writer of the favourites.
  static CatalogServices defaults(jobs::Jobs& jobs);
};

class Catalog : public QObject {
  Q_OBJECT
 public:
  // One entry per instance, in order (new_catalog_entry); nothing is probed yet.
  Catalog(CatalogServices services, const std::vector<ProviderInstance>& providers, std::vector<std::string> favorites,
          QObject* parent = nullptr);
  ~Catalog() override;

  const std::vector<CatalogEntry>& entries() const { return entries_; }
  const std::vector<std::string>& favorites() const { return favorites_; }
  // The first entry of the instance with this id.
  const CatalogEntry* entry(std::string_view instance) const;
  std::uint64_t generation() const { return generation_; }

  // ---- probes (on long-job threads; results applied here)
  void probe_all_providers();
  // Off at once for a disabled instance; nothing while a probe of it runs.
  void probe_provider(const std::string& instance);
  void apply_probe_report(const std::string& instance, ProbeReport report);
  // The workspace tick: probes everything when `health_check_secs` (above 0) have passed since
  // the last such call, unless the tick saves power.
  void health_tick(std::chrono::steady_clock::time_point now, std::uint64_t health_check_secs, bool saving_power);

  // ---- upkeep
  // Follows the settings' provider instances: new ones added and probed, changed ones rebuilt
  // and probed, removed ones dropped, the settings' order taken.
  void sync_providers_from_settings();
  // A running Claude thread's answer to "initialize": account, models and commands when they
  // changed; the instance is Ready.
  void apply_claude_initialize_reply(const std::string& instance, const json::Value& reply);
  // Adds the model's key to the favourites (at the end) or removes it, and saves the setting.
  void toggle_favorite_model(const ModelEntry& model);
  // After the model_order setting changed: every entry's visible list again.
  void rebuild_model_lists();
  // The settings' model dropdowns: one group per enabled instance, hidden models left out.
  std::vector<ModelDropdownGroup> model_dropdown_groups(bool leave_out_jcode) const;
  // The end of an update of the instance's program: its toast, and a probe for the new version.
  ProviderUpdateNotice finish_provider_update(const std::string& instance, const std::string& label,
                                              const Result<void>& outcome);

 signals:
  void changed();

 private:
  CatalogEntry* find(std::string_view instance);
  void notify();

  CatalogServices services_;
  std::vector<CatalogEntry> entries_;
  std::vector<std::string> favorites_;
  std::uint64_t generation_ = 0;
  std::optional<std::chrono::steady_clock::time_point> last_health_probe_;
};

}  // namespace qc::catalog
