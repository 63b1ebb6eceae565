#include "ui/pickers/model_picker_view.h"

#include <algorithm>

#include "catalog/model_traits.h"
#include "text/white_space.h"
#include "ui/pickers/model_search_filter.h"

namespace qc::pickers {

namespace {

using catalog::CatalogEntry;
using catalog::ModelEntry;
using Kind = catalog::ProbeStatus::Kind;

const CatalogEntry* find_entry(const std::vector<CatalogEntry>& entries, std::string_view instance) {
  for (const auto& e : entries)
    if (e.instance.id == instance) return &e;
  return nullptr;
}

bool is_favorite(const std::vector<std::string>& favorites, const std::string& key) {
  return std::find(favorites.begin(), favorites.end(), key) != favorites.end();
}

// The first character of each of the first two words, in upper case.
std::string initials(std::string_view name) {
  std::string out;
  std::size_t words = 0, at = 0;
  auto space = [&](std::size_t k) { return name[k] == ' ' || name[k] == '\t' || name[k] == '\n'; };
  while (words < 2 && at < name.size()) {
    while (at < name.size() && space(at)) ++at;
    if (at >= name.size()) break;
    std::size_t len = 1;  // a whole character, also when it takes several bytes
    while (at + len < name.size() && (static_cast<unsigned char>(name[at + len]) & 0xC0) == 0x80) ++len;
    out += catalog::upper_first(name.substr(at, len));
    ++words;
    while (at < name.size() && !space(at)) ++at;
  }
  return out;
}

std::string rail_tooltip(const CatalogEntry& entry, const std::string& name) {
  switch (entry.status.kind) {
    case Kind::Off: return name + " — Disabled in settings.";
    case Kind::Checking: return name + " — Not ready.";
    case Kind::Missing: return name + " — Unavailable. Not installed";
    case Kind::Failed: return name + " — Unavailable. " + entry.status.message;
    case Kind::Ready: return name;
  }
  return name;
}

bool shows_new_tag(const ModelEntry& model) {
  return model.kind == Provider::Claude && catalog::claude_model_traits(model).is_new;
}

}  // namespace

std::string provider_icon_path(Provider kind) {
  switch (kind) {
    case Provider::Claude: return "icons/asterisk.svg";
    case Provider::Pi: return "icons/pi.svg";
    case Provider::Jcode: return "icons/feather.svg";
  }
  return "icons/asterisk.svg";
}

std::string instance_display_name(const std::vector<CatalogEntry>& entries, std::string_view instance) {
  const CatalogEntry* entry = find_entry(entries, instance);
  if (!entry) return std::string(instance);
  std::string name(text::trim(entry->instance.name));
  return name.empty() ? std::string(label(entry->instance.kind)) : name;
}

const PickerRow* PickerView::numbered(std::size_t number) const {
  for (const auto& row : rows)
    if (row.number == number) return &row;
  if (legacy_open)
    for (const auto& row : legacy_rows)
      if (row.number == number) return &row;
  return nullptr;
}

std::vector<ModelEntry> resolve_favorites(const PickerCatalog& catalog) {
  std::vector<ModelEntry> out;
  for (const auto& key : catalog.favorites) {
    bool found = false;
    for (const auto& entry : catalog.entries) {
      if (!entry.instance.enabled) continue;
      for (const auto& model : entry.models) {
        if (catalog::model_key(model) == key) {
          out.push_back(model);
          found = true;
          break;
        }
      }
      if (found) break;
    }
  }
  return out;
}

std::optional<ModelEntry> current_model_entry(const std::vector<CatalogEntry>& entries, const PickerThread& thread) {
  const CatalogEntry* entry = find_entry(entries, thread.instance);
  if (!entry) return std::nullopt;
  if (!thread.model) return entry->default_model;
  for (const auto& model : entry->models)
    if (model.id == *thread.model) return model;
  if (entry->default_model && entry->default_model->id == *thread.model) return entry->default_model;
  return std::nullopt;
}

std::vector<std::optional<std::string>> rail_order(const std::vector<CatalogEntry>& entries) {
  std::vector<std::optional<std::string>> order{std::nullopt};
  for (const auto& e : entries)
    if (e.instance.enabled) order.emplace_back(e.instance.id);
  return order;
}

std::optional<std::string> provider_notice(const CatalogEntry& entry, const std::string& name) {
  switch (entry.status.kind) {
    case Kind::Off:
      return name + " is turned off in Settings → Providers.";
    case Kind::Checking:
      return "Asking " + name + " for its models…";
    case Kind::Ready:
      if (entry.models.empty()) return std::string("No models are available for this provider.");
      return std::nullopt;
    case Kind::Missing:
      switch (entry.instance.kind) {
        case Provider::Claude:
          return std::string("Open provider setup to install Claude on this environment.");
        case Provider::Pi:
          return std::string(
              "Open provider setup to install Pi on this environment: npm install -g @earendil-works/pi-coding-agent");
        case Provider::Jcode:
          return std::string("Open provider setup to install jcode on this environment.");
      }
      return std::nullopt;
    case Kind::Failed:
      return name + " provider is unavailable. " + entry.status.message;
  }
  return std::nullopt;
}

}  // namespace qc::pickers

namespace qc::pickers {

namespace {

struct RowContext {
  const PickerCatalog& catalog;
  const PickerThread& thread;
  std::optional<ModelEntry> current;
  bool locked_conversation = false;
};

PickerRow make_row(const RowContext& c, ModelEntry&& moved) {
  PickerRow row;
  row.entry = std::move(moved);
  const ModelEntry& model = row.entry;
  row.key = catalog::model_key(model);
  const std::string name = instance_display_name(c.catalog.entries, model.instance);
  row.caption = model.kind == Provider::Claude || model.description.empty() ? name : name + " · " + model.description;
  row.is_new = shows_new_tag(model);
  row.starred = is_favorite(c.catalog.favorites, row.key);
  if (c.current) {
    row.current = row.key == catalog::model_key(*c.current) ||
                  (c.current->id == "default" && !model.legacy && model.resolved == c.current->resolved);
  }
  row.locked = c.locked_conversation && model.instance != c.thread.instance;
  return row;
}

void favorites_first(std::vector<ModelEntry>& models, const std::vector<std::string>& favorites) {
  std::stable_sort(models.begin(), models.end(), [&](const ModelEntry& a, const ModelEntry& b) {
    return is_favorite(favorites, catalog::model_key(a)) && !is_favorite(favorites, catalog::model_key(b));
  });
}

std::vector<ModelEntry> search_results(const PickerCatalog& catalog, const std::vector<std::string>& words) {
  std::vector<SearchInstance> instances;
  instances.reserve(catalog.entries.size());
  for (const auto& entry : catalog.entries) {
    SearchInstance si{entry.instance.id, entry.instance.name, std::string(label(entry.instance.kind)),
                      entry.instance.enabled, {}};
    si.models.reserve(entry.models.size());
    for (const auto& m : entry.models)
      si.models.push_back(SearchModel{m.instance, m.id, m.display_name, m.description, std::string(label(m.kind))});
    instances.push_back(std::move(si));
  }
  ModelSearchContext context{instances, words, catalog.is_hidden};
  // Favourites first, then names that begin with the first word; production order otherwise.
  // The rank is worked out once per result, not per comparison.
  std::vector<std::pair<int, const ModelEntry*>> ranked;
  const std::string& first = words.front();
  for (std::size_t e = 0; e < instances.size(); ++e) {
    if (!instances[e].enabled) continue;
    for (std::size_t m = 0; m < instances[e].models.size(); ++m) {
      if (!model_search_filter(context, instances[e].models[m])) continue;
      const ModelEntry& model = catalog.entries[e].models[m];
      const bool fav = is_favorite(catalog.favorites, catalog::model_key(model));
      const bool prefix = lowercase(model.display_name).starts_with(first);
      ranked.emplace_back((fav ? 0 : 2) + (prefix ? 0 : 1), &model);
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ModelEntry> out;
  out.reserve(ranked.size());
  for (const auto& r : ranked) out.push_back(*r.second);
  return out;
}

}  // namespace

PickerView build_picker_view(const PickerCatalog& catalog, const PickerThread& thread, const PickerState& state) {
  PickerView view;
  const auto words = search_words(state.search);
  view.searching = !words.empty();
  RowContext context{catalog, thread, current_model_entry(catalog.entries, thread), thread.item_count > 0};

  if (!view.searching) {
    view.rail.push_back(RailButton{std::string(kFavoritesRail), "Favorites", {}, Provider::Claude,
                                   !state.selected_instance});
    for (const auto& entry : catalog.entries) {
      if (!entry.instance.enabled) continue;
      const std::string name = instance_display_name(catalog.entries, entry.instance.id);
      std::size_t same_kind = 0;
      for (const auto& other : catalog.entries)
        if (other.instance.enabled && other.instance.kind == entry.instance.kind) ++same_kind;
      view.rail.push_back(RailButton{entry.instance.id, rail_tooltip(entry, name), same_kind > 1 ? initials(name) : "",
                                     entry.instance.kind, state.selected_instance == entry.instance.id});
    }
  }

  std::vector<ModelEntry> main, legacy;
  if (view.searching) {
    main = search_results(catalog, words);
  } else if (state.selected_instance) {
    if (const CatalogEntry* entry = find_entry(catalog.entries, *state.selected_instance)) {
      for (const auto& model : entry->models) {
        if (catalog.is_hidden && catalog.is_hidden(catalog::model_key(model))) continue;
        (model.legacy ? legacy : main).push_back(model);
      }
      favorites_first(main, catalog.favorites);
      view.notice = provider_notice(*entry, instance_display_name(catalog.entries, entry->instance.id));
    }
  } else {
    main = resolve_favorites(catalog);
  }

  std::size_t number = 0;
  const bool nothing = main.empty() && legacy.empty();
  view.rows.reserve(main.size());
  for (auto& m : main) {
    view.rows.push_back(make_row(context, std::move(m)));
    view.rows.back().number = ++number;
  }
  view.legacy_count = legacy.size();
  view.legacy_open = state.selected_instance &&
                     std::find(state.expanded_legacy.begin(), state.expanded_legacy.end(), *state.selected_instance) !=
                         state.expanded_legacy.end();
  view.legacy_rows.reserve(legacy.size());
  for (auto& m : legacy) {
    view.legacy_rows.push_back(make_row(context, std::move(m)));
    if (view.legacy_open) view.legacy_rows.back().number = ++number;
  }
  view.empty = nothing && !view.notice;
  return view;
}

}  // namespace qc::pickers
