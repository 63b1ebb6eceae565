#include "ui/settings/providers/provider_models.h"

#include <QtCore/QString>
#include <algorithm>

namespace qc::providers {
namespace {

bool listed(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool custom_only(const catalog::CatalogEntry& entry, const catalog::ModelEntry& model) {
  const bool custom = std::any_of(entry.instance.custom_models.begin(), entry.instance.custom_models.end(),
                                  [&](const CustomModel& c) { return c.slug == model.id; });
  const bool probed = std::any_of(entry.probed_models.begin(), entry.probed_models.end(),
                                  [&](const catalog::ModelEntry& p) { return p.id == model.id; });
  return custom && !probed;
}

std::string lowered(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

}  // namespace

std::string model_filter(std::string_view typed) {
  return QString::fromUtf8(typed.data(), qsizetype(typed.size())).trimmed().toLower().toStdString();
}

ModelsView models_view(const catalog::CatalogEntry& entry, const std::vector<std::string>& favorites,
                       const std::vector<std::string>& hidden, const std::string& filter) {
  ModelsView out;
  const auto& models = entry.models;
  std::size_t favorite_count = 0, hidden_count = 0;
  ModelGroup favs{"Favorites", {}}, all{"All", {}}, off{"Hidden from picker", {}};
  for (std::size_t i = 0; i < models.size(); ++i) {
    const catalog::ModelEntry& m = models[i];
    ModelRow row;
    row.key = catalog::model_key(m);
    row.id = m.id;
    row.name = m.display_name;
    row.favorite = listed(favorites, row.key);
    row.hidden = listed(hidden, row.key);
    row.custom_only = custom_only(entry, m);
    row.position = i;
    row.first = i == 0;
    row.last = i + 1 >= models.size();
    std::vector<std::string> badges;
    if (m.fast_mode) badges.push_back("Fast mode");
    if (!m.efforts.empty()) badges.push_back("Thinking");
    if (m.legacy) badges.push_back("Legacy");
    for (const std::string& b : badges) row.badges += (row.badges.empty() ? "" : " \u00b7 ") + b;
    favorite_count += row.favorite;
    hidden_count += row.hidden;
    out.keys.push_back(row.key);
    if (!row.custom_only) out.visible_keys.push_back(row.key);
    if (!filter.empty() && lowered(m.display_name).find(filter) == std::string::npos &&
        lowered(m.id).find(filter) == std::string::npos)
      continue;
    if (row.hidden && !row.custom_only)
      off.rows.push_back(std::move(row));
    else if (row.favorite)
      favs.rows.push_back(std::move(row));
    else
      all.rows.push_back(std::move(row));
  }
  out.counts = std::to_string(models.size()) + " models \u00b7 " + std::to_string(favorite_count) + " favorites \u00b7 " +
               std::to_string(hidden_count) + " hidden";
  out.filter_shown = models.size() > 8;
  out.visibility_label = hidden_count > 0 ? "Enable all" : "Disable all";
  out.visibility_disabled = models.empty();
  for (ModelGroup* g : {&favs, &all, &off})
    if (!g->rows.empty()) out.groups.push_back(std::move(*g));
  if (models.empty()) {
    switch (entry.status.kind) {
      case catalog::ProbeStatus::Kind::Off: out.empty_line = "Turn the provider on to list its models."; break;
      case catalog::ProbeStatus::Kind::Checking: out.empty_line = "Asking for its models\u2026"; break;
      default: out.empty_line = "No models reported."; break;
    }
  }
  return out;
}

std::optional<std::vector<std::string>> moved_keys(std::vector<std::string> keys, long index, long step) {
  const long to = index + step;
  if (index < 0 || index >= long(keys.size()) || to < 0 || to >= long(keys.size())) return std::nullopt;
  std::swap(keys[std::size_t(index)], keys[std::size_t(to)]);
  return keys;
}

std::optional<std::string> custom_model_error(const catalog::CatalogEntry& entry, const std::string& slug,
                                              bool already_saved) {
  if (slug.empty()) return "Enter a model slug.";
  for (const catalog::ModelEntry& m : entry.models)
    if (m.id == slug && !custom_only(entry, m)) return "That model is already built in.";
  if (already_saved) return "That custom model is already saved.";
  return std::nullopt;
}

}  // namespace qc::providers
