// rebuild_model_list over 20 instances of 200 models each (as after a change of model_order,
// when every entry is rebuilt), with a saved order naming a quarter of the models. No outside
// program does this, so the numbers stand alone; beside them the same sort with the rank found
// by a linear search of model_order at every comparison, the plain reading of the rule.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "catalog/catalog_entry.h"

namespace qc::catalog {
namespace {

constexpr int kInstances = 20;
constexpr int kModels = 200;

struct Data {
  std::vector<CatalogEntry> entries;
  std::vector<std::string> order;
};

const Data& data() {
  static const Data d = [] {
    Data out;
    for (int i = 0; i < kInstances; ++i) {
      ProviderInstance p;
      p.id = "instance-" + std::to_string(i);
      p.kind = i % 3 == 0 ? Provider::Claude : i % 3 == 1 ? Provider::Pi : Provider::Jcode;
      for (int c = 0; c < 5; ++c)
        p.custom_models.push_back({"custom/model-" + std::to_string(c), "Custom " + std::to_string(c)});
      auto entry = new_catalog_entry(p);
      for (int m = 0; m < kModels - 5; ++m) {
        ModelEntry model;
        model.instance = p.id;
        model.id = "provider-" + std::to_string(m % 7) + "/model-name-" + std::to_string(m);
        model.resolved = model.id;
        model.display_name = "Model " + std::to_string(m);
        model.description = "Provider " + std::to_string(m % 7);
        model.kind = p.kind;
        entry.probed_models.push_back(std::move(model));
      }
      // A quarter of each instance's models in the saved order, back to front.
      for (int m = kModels - 6; m >= 0; m -= 4) out.order.push_back(p.id + ":" + entry.probed_models[m].id);
      out.entries.push_back(std::move(entry));
    }
    std::reverse(out.order.begin(), out.order.end());
    return out;
  }();
  return d;
}

void BM_RebuildModelList(benchmark::State& state) {
  auto entries = data().entries;
  const auto& order = data().order;
  for (auto _ : state) {
    for (auto& e : entries) rebuild_model_list(e, order);
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["models"] = kInstances * kModels;
  state.counters["order_keys"] = static_cast<double>(order.size());
}
BENCHMARK(BM_RebuildModelList)->Unit(benchmark::kMicrosecond);

// The rank by a linear search of model_order inside every comparison.
void linear_rebuild(CatalogEntry& entry, const std::vector<std::string>& order) {
  rebuild_model_list(entry, {});
  auto rank = [&](const ModelEntry& m) {
    const std::string key = model_key(m);
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), key) - order.begin());
  };
  std::stable_sort(entry.models.begin(), entry.models.end(),
                   [&](const ModelEntry& a, const ModelEntry& b) { return rank(a) < rank(b); });
}

void BM_RebuildModelListLinearRank(benchmark::State& state) {
  auto entries = data().entries;
  const auto& order = data().order;
  for (auto _ : state) {
    for (auto& e : entries) linear_rebuild(e, order);
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_RebuildModelListLinearRank)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qc::catalog

BENCHMARK_MAIN();
