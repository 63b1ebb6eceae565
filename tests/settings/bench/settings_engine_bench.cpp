// One click of a settings switch through the whole change path.
//
// BM_Click/<environments>: the UI-thread time of one click of "Agent browser access" on the
//   General page with all environments and one project selected that exists twice (two
//   same-named folders) in each environment: this machine plus environments-1 linked ones, so
//   2 × environments targets, each patched against its own settings (this machine's patch
//   through the settings service, each linked one serialised as its update_settings message).
//   `python_us` is Python's json.loads plus json.dumps of the same settings.json in the same run;
//   `ratio` is ours over that (goal for 4 environments: under 1). `ui_writes` counts the times
//   settings.json changed before the click returned while its save lane was held (goal 0).
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "jobs/jobs.h"
#include "json/json.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_patch.h"
#include "store/settings_store.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

using namespace qc;

namespace {

// This machine and the linked environments, each with two projects named "app".
class BenchEnvironments : public settings::SettingsEnvironments {
 public:
  BenchEnvironments(settings::SettingsService& service, int count) : service_(service) {
    for (int i = 1; i < count; ++i) {
      Settings offered = service.snapshot();
      offered.agent_browser = i % 2 == 0;
      const std::string id = "env-" + std::to_string(i);
      linked_.push_back({"Linked " + std::to_string(i), {{"app", "/" + id + "/app"}, {"app", "/" + id + "/app-2"}}, id,
                         offered, true});
    }
  }
  std::vector<settings::EnvironmentEntry> environment_entries() const override {
    std::vector<settings::EnvironmentEntry> all{
        {"here", {{"app", "/here/app"}, {"app", "/here/app-2"}}, std::nullopt, service_.snapshot(), true}};
    all.insert(all.end(), linked_.begin(), linked_.end());
    return all;
  }
  void update_environment_settings(const std::optional<std::string>& environment,
                                   const SettingsPatch& patch) override {
    if (!environment) {
      service_.update([&](Settings& s) { apply_scoped_patch(s, patch); });
      return;
    }
    for (auto& entry : linked_) {
      if (entry.id != environment) continue;
      queued_bytes += patch.to_json_text().size();
      apply_scoped_patch(*entry.settings, patch);
    }
  }
  std::size_t queued_bytes = 0;

 private:
  settings::SettingsService& service_;
  std::vector<settings::EnvironmentEntry> linked_;
};

struct BenchFolder {
  test::TempDir root;
  test::ScopedEnv config{"XDG_CONFIG_HOME", root.path().c_str()};
  std::filesystem::path file = root.path() / "quorline-code" / "settings.json";
};

double python_reference_us(const std::filesystem::path& file) {
  const std::string command = "python3 " + std::string(QC_PYTHON_ROUNDTRIP) + " " + file.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return 0;
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  return read ? std::atof(line) : 0;
}

void BM_Click(benchmark::State& state) {
  BenchFolder folder;
  settings_store::reset_for_tests();
  jobs::Jobs jobs;
  settings::SettingsService service(jobs);
  // A settings file like a used one: providers, favourites, overrides.
  service.update([](Settings& s) {
    s.favorites = {"claude:opus", "claude:sonnet", "pi:gpt-5"};
    s.hidden_models = {"claude:haiku"};
    for (int i = 0; i < 3; ++i) {
      ProviderInstance p;
      p.id = "claude-" + std::to_string(i);
      p.kind = Provider::Claude;
      p.name = "Claude " + std::to_string(i);
      s.providers.push_back(p);
    }
    s.project_overrides["/here/app"] = *json::read(R"({"default_model":"claude:opus","workspace":"worktree"})").value;
  });
  jobs.wait_idle();
  const double python_us = python_reference_us(folder.file);

  BenchEnvironments environments(service, static_cast<int>(state.range(0)));
  settings::SettingsEngine engine(service);
  engine.set_environments(&environments);
  engine.set_scoped_page(true);
  engine.set_scope({"app", settings::EnvironmentChoice::all()});

  bool on = false;
  double best_us = 1e300;
  int ui_writes = 0;
  for (auto _ : state) {
    // Hold the save lane: whatever the click writes must wait there.
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    jobs.run_in_lane(settings::SettingsService::save_lane(), [&] {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return release; });
    });
    const std::string before = test::read_text(folder.file);
    const auto start = std::chrono::steady_clock::now();
    engine.set_switch("agent_browser", on);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    if (test::read_text(folder.file) != before) ++ui_writes;
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    cv.notify_all();
    jobs.wait_idle();
    state.ResumeTiming();
    best_us = std::min(best_us, std::chrono::duration<double, std::micro>(elapsed).count());
    on = !on;
  }
  state.counters["best_us"] = best_us;
  state.counters["python_us"] = python_us;
  state.counters["ratio"] = python_us > 0 ? best_us / python_us : 0;
  state.counters["ui_writes"] = ui_writes;
  state.counters["targets"] = static_cast<double>(engine.scoped().targets.size());
  settings_store::reset_for_tests();
}
BENCHMARK(BM_Click)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
