#include <benchmark/benchmark.h>

#include "ui/themes/builtin_themes.h"

// The one-time cost of the theme list: deriving every built-in row.
static void BM_DeriveAllThemes(benchmark::State& state) {
  qc::metal::graphite();
  qc::metal::bone();
  for (auto _ : state) {
    for (const auto& row : qc::themes::builtin_themes()) {
      auto p = qc::themes::derive_palette(row);
      benchmark::DoNotOptimize(p.text_primary);
    }
  }
}
BENCHMARK(BM_DeriveAllThemes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
