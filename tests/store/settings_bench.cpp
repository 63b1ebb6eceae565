// Load and save of a large settings.json: 50 provider instances and 200 project overrides.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "jobs/jobs.h"
#include "json/json.h"
#include "settings/settings_service.h"
#include "store/settings_load.h"
#include "store/settings_store.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

Settings large_settings() {
  Settings s;
  for (int i = 0; i < 50; ++i) {
    ProviderInstance p;
    p.id = "instance-" + std::to_string(i);
    p.kind = static_cast<Provider>(i % 3);
    p.name = "Instance " + std::to_string(i);
    p.binary = "/usr/local/bin/agent-" + std::to_string(i);
    p.home = "~/.agents/" + std::to_string(i);
    p.args = "--verbose --flag value";
    for (int e = 0; e < 4; ++e)
      p.env.push_back(EnvVar{"VAR_" + std::to_string(e), "value-" + std::to_string(e), e == 3});
    for (int m = 0; m < 3; ++m)
      p.custom_models.push_back(CustomModel{"model-" + std::to_string(m), "Model " + std::to_string(m)});
    p.accent = "#2563eb";
    p.auto_compact = "300,000";
    s.providers.push_back(std::move(p));
  }
  for (int i = 0; i < 200; ++i) {
    json::Value o = json::Value::object();
    o["text_model"] = "instance-" + std::to_string(i % 50) + ":model-1";
    o["agent_browser"] = i % 2 == 0;
    o["inactive_days"] = i % 10;
    o["branch_prefix"] = "p" + std::to_string(i);
    s.project_overrides["/home/user/projects/project-" + std::to_string(i)] = std::move(o);
  }
  s.normalize();
  return s;
}

const std::string& large_text() {
  static const std::string text = large_settings().serialize();
  return text;
}

void BM_SettingsLoadText(benchmark::State& state) {
  const std::string& text = large_text();
  for (auto _ : state) benchmark::DoNotOptimize(settings_from_text(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SettingsLoadText)->Unit(benchmark::kMicrosecond);

// The two halves of a load: parsing the text, and reading the record from the parsed value.
void BM_SettingsParseOnly(benchmark::State& state) {
  const std::string& text = large_text();
  for (auto _ : state) benchmark::DoNotOptimize(json::read(text, json::ReadOptions{json::Duplicates::last_wins, 127}));
}
BENCHMARK(BM_SettingsParseOnly)->Unit(benchmark::kMicrosecond);

void BM_SettingsFromJsonOnly(benchmark::State& state) {
  const auto value = *json::read(large_text()).value;
  for (auto _ : state) benchmark::DoNotOptimize(Settings::from_json(value));
}
BENCHMARK(BM_SettingsFromJsonOnly)->Unit(benchmark::kMicrosecond);

void BM_SettingsSerialize(benchmark::State& state) {
  const Settings s = large_settings();
  for (auto _ : state) benchmark::DoNotOptimize(s.serialize());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * large_text().size()));
}
BENCHMARK(BM_SettingsSerialize)->Unit(benchmark::kMicrosecond);

// The store's first load from disk (file read included).
void BM_SettingsStoreFirstLoad(benchmark::State& state) {
  test::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  std::filesystem::create_directories(dir.path() / "quorline-code");
  std::ofstream(dir.path() / "quorline-code" / "settings.json", std::ios::binary) << large_text();
  for (auto _ : state) {
    settings_store::reset_for_tests();
    benchmark::DoNotOptimize(settings_store::visible_threads());
  }
  settings_store::reset_for_tests();
}
BENCHMARK(BM_SettingsStoreFirstLoad)->Unit(benchmark::kMicrosecond);

// One change through the settings service, waited for: copy, compare, serialise, write, flush to
// disk and rename.
void BM_SettingsStoreSave(benchmark::State& state) {
  test::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  settings_store::reset_for_tests();
  jobs::Jobs jobs;
  settings::SettingsService service(jobs);
  service.update([](Settings& s) { s = large_settings(); });
  bool flag = false;
  for (auto _ : state) {
    service.update([on = flag = !flag](Settings& s) { s.diff_side_by_side = on; });
    jobs.wait_idle();
  }
  settings_store::reset_for_tests();
}
BENCHMARK(BM_SettingsStoreSave)->Unit(benchmark::kMicrosecond);

// A read for a project with overrides: the record's JSON form patched and read back each call.
void BM_SettingsProjectRead(benchmark::State& state) {
  test::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  settings_store::reset_for_tests();
  jobs::Jobs jobs;
  settings::SettingsService(jobs).update([](Settings& s) { s = large_settings(); });
  for (auto _ : state) benchmark::DoNotOptimize(settings_store::agent_browser_for("/home/user/projects/project-7"));
  settings_store::reset_for_tests();
}
BENCHMARK(BM_SettingsProjectRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qc
