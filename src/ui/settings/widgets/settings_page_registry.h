#pragma once
// The settings window's registered pages, read once from the module host's pool: the pages by
// id and title, the navigation in its order, the settings search's rows and the palette's rows
// of every page in their order, and the parts other modules add to a page.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::ui {

class SettingsPageRegistry {
 public:
  SettingsPageRegistry() = default;
  // Every page of the pool, then every part; what is refused is reported and left out.
  explicit SettingsPageRegistry(const modules::ModuleHost& pool);
  SettingsPageRegistry(SettingsPageRegistry&&) = default;
  SettingsPageRegistry& operator=(SettingsPageRegistry&&) = default;

  // Refused (false) without an id or title, or with the id of a page already registered.
  bool add(SettingsPageEntry entry);
  // Refused (false) for a page not registered.
  bool add(SettingsPagePart part);

  // Every page in the order registered.
  std::size_t size() const { return pages_.size(); }
  const SettingsPageEntry& page(std::size_t index) const { return *pages_[index]; }
  // The index of the page with this id, or with exactly this title; none without one.
  std::optional<std::size_t> index_of(std::string_view id) const;
  std::optional<std::size_t> index_by_title(std::string_view title) const;
  const SettingsPageEntry* find(std::string_view id) const;

  // The pages with a place, lower first (equal places in the order registered).
  std::vector<const SettingsPageEntry*> navigation() const;
  // The first page of the navigation: the breadcrumb's root and the one the window opens on
  // first; none without a page in the navigation.
  const SettingsPageEntry* home() const;
  // The navigation row selected while the page shows: its own, or the one it is under.
  std::string_view selected_row(std::string_view id) const;

  struct SearchRow {
    const SettingsSearchRow* row;
    const SettingsPageEntry* page;  // the page it leads into
  };
  // Every page's and part's search rows, by their order.
  std::vector<SearchRow> search_rows() const;
  struct CommandRow {
    const SettingsCommandRow* row;
    const SettingsPageEntry* page;
  };
  // Every page's palette rows, by their order.
  std::vector<CommandRow> command_rows() const;

  // The parts added to a page, in the order registered.
  std::vector<const SettingsPagePart*> parts_of(std::string_view id) const;

 private:
  std::vector<std::unique_ptr<SettingsPageEntry>> pages_;
  std::vector<std::unique_ptr<SettingsPagePart>> parts_;
};

}  // namespace qc::ui
