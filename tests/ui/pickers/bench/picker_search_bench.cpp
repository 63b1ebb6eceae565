// bench_pickers: the model picker's view over 20 provider instances with 200 models each, for a
// search (every model matched against the words, then ordered) and for one provider's list.
// There is no outside program doing the same work: the numbers are absolute, against the goal
// of one frame (16 ms) per keystroke.
#include <benchmark/benchmark.h>

#include "../picker_fixture.h"
#include "ui/pickers/model_picker_view.h"

namespace {

using namespace qc;
using namespace qc::pickers;

std::vector<catalog::CatalogEntry> big_catalog() {
  std::vector<catalog::CatalogEntry> entries;
  for (int i = 0; i < 20; ++i) {
    const Provider kind = i % 3 == 0 ? Provider::Pi : Provider::Claude;
    const std::string id = "inst" + std::to_string(i);
    std::vector<catalog::ModelEntry> models;
    for (int m = 0; m < 200; ++m) {
      models.push_back(pickers::test::model(id, "vendor/model-" + std::to_string(m), "Model " + std::to_string(m),
                                            kind, "Vendor " + std::to_string(m % 7), m % 10 == 0));
    }
    entries.push_back(pickers::test::entry(id, kind, "Instance " + std::to_string(i), true, std::move(models)));
  }
  return entries;
}

void run(benchmark::State& state, PickerState picker_state) {
  const auto entries = big_catalog();
  const std::vector<std::string> favorites{"inst3:vendor/model-17", "inst9:vendor/model-3"};
  const PickerCatalog catalog{entries, favorites, [](std::string_view) { return false; }};
  const PickerThread thread{"inst1", std::string("vendor/model-5"), 0};
  std::size_t rows = 0;
  for (auto _ : state) {
    auto view = build_picker_view(catalog, thread, picker_state);
    rows = view.rows.size();
    benchmark::DoNotOptimize(view);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_SearchTwoWords(benchmark::State& state) { run(state, PickerState{std::nullopt, {}, "model 1"}); }
void BM_SearchNoMatch(benchmark::State& state) { run(state, PickerState{std::nullopt, {}, "zzz"}); }
void BM_ProviderView(benchmark::State& state) { run(state, PickerState{std::string("inst4"), {"inst4"}, ""}); }

BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProviderView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
