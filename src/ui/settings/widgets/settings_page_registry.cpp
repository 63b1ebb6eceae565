#include "ui/settings/widgets/settings_page_registry.h"

#include <algorithm>

#include "core/report.h"
#include "modules/module_host.h"

namespace qc::ui {

SettingsPageRegistry::SettingsPageRegistry(const modules::ModuleHost& pool) {
  // The parts after every page, so a part's module may come before the page's in the list.
  for (const SettingsPageEntry* entry : pool.all<SettingsPageEntry>())
    if (!add(*entry)) report_line("settings page \"" + entry->id + "\" is registered twice or has no title: left out");
  for (const SettingsPagePart* part : pool.all<SettingsPagePart>())
    if (!add(*part)) report_line("settings page part for \"" + part->page + "\", which is not registered: left out");
}

bool SettingsPageRegistry::add(SettingsPageEntry entry) {
  if (entry.id.empty() || entry.title.empty() || find(entry.id)) return false;
  pages_.push_back(std::make_unique<SettingsPageEntry>(std::move(entry)));
  return true;
}

bool SettingsPageRegistry::add(SettingsPagePart part) {
  if (!find(part.page)) return false;
  parts_.push_back(std::make_unique<SettingsPagePart>(std::move(part)));
  return true;
}

std::optional<std::size_t> SettingsPageRegistry::index_of(std::string_view id) const {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->id == id) return i;
  return std::nullopt;
}

std::optional<std::size_t> SettingsPageRegistry::index_by_title(std::string_view title) const {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->title == title) return i;
  return std::nullopt;
}

const SettingsPageEntry* SettingsPageRegistry::find(std::string_view id) const {
  const auto i = index_of(id);
  return i ? pages_[*i].get() : nullptr;
}

std::vector<const SettingsPageEntry*> SettingsPageRegistry::navigation() const {
  std::vector<const SettingsPageEntry*> out;
  for (const auto& p : pages_)
    if (p->place) out.push_back(p.get());
  std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return *a->place < *b->place; });
  return out;
}

const SettingsPageEntry* SettingsPageRegistry::home() const {
  const auto nav = navigation();
  return nav.empty() ? nullptr : nav.front();
}

std::string_view SettingsPageRegistry::selected_row(std::string_view id) const {
  const SettingsPageEntry* p = find(id);
  if (!p) return {};
  return !p->place && !p->under.empty() ? std::string_view(p->under) : std::string_view(p->id);
}

namespace {
template <typename Row>
void sort_by_order(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.row->order < b.row->order; });
}
}  // namespace

std::vector<SettingsPageRegistry::SearchRow> SettingsPageRegistry::search_rows() const {
  std::vector<SearchRow> out;
  for (const auto& p : pages_)
    for (const SettingsSearchRow& row : p->search) out.push_back({&row, p.get()});
  for (const auto& part : parts_)
    for (const SettingsSearchRow& row : part->search) out.push_back({&row, find(part->page)});
  sort_by_order(out);
  return out;
}

std::vector<SettingsPageRegistry::CommandRow> SettingsPageRegistry::command_rows() const {
  std::vector<CommandRow> out;
  for (const auto& p : pages_)
    for (const SettingsCommandRow& row : p->commands) out.push_back({&row, p.get()});
  sort_by_order(out);
  return out;
}

std::vector<const SettingsPagePart*> SettingsPageRegistry::parts_of(std::string_view id) const {
  std::vector<const SettingsPagePart*> out;
  for (const auto& part : parts_)
    if (part->page == id) out.push_back(part.get());
  return out;
}

}  // namespace qc::ui
