#include "catalog/jcode_routes.h"

#include <algorithm>

#include "catalog/json_members.h"
#include "catalog/model_tables.h"

namespace qc::catalog {

namespace {

constexpr std::string_view kCompatiblePrefix = "openai-compatible:";

// The id of a route that the method table does not name.
std::string other_route_id(const std::string& provider, const std::string& method, const std::string& model) {
  if (provider == "Antigravity") return "antigravity:" + model;
  if (method.rfind(kCompatiblePrefix, 0) == 0)  // the prefix alone gives the empty label
    return method.substr(kCompatiblePrefix.size()) + ":" + model;
  if (method == "openrouter") {
    if (provider == "OpenRouter" || provider == "auto" || provider.empty()) return model;
    return model + "@" + provider;
  }
  return model;
}

}  // namespace

std::optional<ModelEntry> read_jcode_route(const std::string& instance, const json::Value& route) {
  auto model_name = reply::text(reply::member(route, "model"));
  if (reply::flag(reply::member(route, "available")) != true || !model_name) return std::nullopt;
  const std::string provider = reply::text(reply::member(route, "provider")).value_or("");
  const std::string method = reply::text(reply::member(route, "api_method")).value_or("");

  ModelEntry model;
  model.instance = instance;
  model.kind = Provider::Jcode;
  model.resolved = *model_name;
  model.display_name = *model_name;
  model.description = provider;
  const auto table = jcode_route_methods();
  const auto known =
      std::find_if(table.begin(), table.end(), [&](const JcodeRouteMethod& row) { return row.api_method == method; });
  if (known != table.end()) {
    model.id = std::string(known->label) + ":" + *model_name;
    if (!known->description_suffix.empty())
      model.description = provider + " · " + std::string(known->description_suffix);
    model.efforts = known->efforts;
  } else {
    model.id = other_route_id(provider, method, *model_name);
    if (method == "openrouter") model.efforts = jcode_openrouter_efforts();
  }
  return model;
}

ProbeData read_jcode_runtime_info(const std::string& instance, const json::Value& answer) {
  ProbeData data;
  if (const auto& routes = reply::member(answer, "routes"); routes.is_array()) {
    for (const auto& route : routes) {
      auto model = read_jcode_route(instance, route);
      if (!model) continue;
      const bool seen =
          std::any_of(data.models.begin(), data.models.end(), [&](const ModelEntry& m) { return m.id == model->id; });
      if (!seen) data.models.push_back(std::move(*model));
    }
  }
  auto model = reply::text(reply::member(answer, "model"));
  auto provider = reply::text(reply::member(answer, "provider"));
  if (model && provider) data.plan_label = "Default " + *model + " via " + *provider;
  return data;
}

}  // namespace qc::catalog
