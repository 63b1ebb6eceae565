#include "usage/usage_bar_service.h"

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "paths/home_paths.h"
#include "store/settings_store.h"

namespace qc::usage {

namespace {

// The failure of the whole job, as a text: a job that throws would otherwise end without
// reporting, and leave `fetching` set for good.
Result<std::vector<catalog::PlanLimit>> guarded(const UsageBarServices& services, const CodexLimitsRequest& request) {
  try {
    return services.read_codex(request);
  } catch (const std::exception& e) {
    return Failure(std::string("Codex limits could not be read: ") + e.what());
  } catch (...) {
    return Failure("Codex limits could not be read");
  }
}

}  // namespace

UsageBarServices UsageBarServices::defaults(jobs::Jobs& jobs, catalog::Catalog* catalog) {
  UsageBarServices s;
  s.jobs = &jobs;
  s.catalog = catalog;
  s.usage_bar = [] { return settings_store::usage_bar(); };
  s.now = [] { return std::chrono::steady_clock::now(); };
  s.wall_ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  s.codex_request = codex_limits_request;
  s.read_codex = codex_plan_limits;
  return s;
}

UsageBarService::UsageBarService(UsageBarServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

void UsageBarService::refresh() {
  switch (services_.usage_bar ? services_.usage_bar() : UsageBar::Off) {
    case UsageBar::Off: return;
    case UsageBar::Claude: refresh_claude(); return;
    case UsageBar::Codex: refresh_codex(); return;
  }
}

std::optional<std::string> claude_probe_due(std::span<const catalog::CatalogEntry> entries, std::int64_t now) {
  for (const auto& e : entries) {
    if (e.instance.kind != Provider::Claude || !e.instance.enabled) continue;
    const bool fresh = e.probed_at && now >= *e.probed_at &&
                       (now - *e.probed_at) / 1000 < std::chrono::seconds(kUsageBarRefresh).count();
    if (fresh) return std::nullopt;
    return e.instance.id;
  }
  return std::nullopt;
}

void UsageBarService::refresh_claude() {
  if (!services_.catalog) return;
  // The catalog itself does nothing for an instance that is being probed.
  if (auto id = claude_probe_due(services_.catalog->entries(), services_.wall_ms())) services_.catalog->probe_provider(*id);
}

void UsageBarService::refresh_codex() {
  if (!state_) state_.emplace();
  if (state_->fetching) return;
  const auto now = services_.now();
  if (state_->fetched_at && std::chrono::duration_cast<std::chrono::seconds>(now - *state_->fetched_at) < kUsageBarRefresh)
    return;
  state_->fetching = true;
  std::vector<std::filesystem::path> dirs;
  if (services_.catalog) dirs = catalog_pi_agent_dirs(services_.catalog->entries());
  if (dirs.empty()) dirs.emplace_back(expand_home("~/.pi/agent"));
  dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
  CodexLimitsRequest request = services_.codex_request(std::move(dirs));
  auto work = [services = services_, request = std::move(request)] { return guarded(services, request); };
  auto done = [this](Result<std::vector<catalog::PlanLimit>> result) {
    state_->fetching = false;
    state_->fetched_at = services_.now();
    if (result) {
      state_->limits = std::move(*result);
      state_->error.reset();
    } else {
      state_->error = result.error().text();
    }
    emit changed();
  };
  if (services_.jobs)
    services_.jobs->run_long("usage-codex", this, std::move(work), std::move(done));
  else
    done(work());
}

}  // namespace qc::usage
