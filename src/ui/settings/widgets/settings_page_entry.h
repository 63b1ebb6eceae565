#pragma once
// A page of the settings window as its module registers it (an object in the module host's
// pool): its id, title and icon, its place in the navigation, the settings search's rows and the
// palette's rows that lead into it, and the factory that makes its page object from the services
// it finds in the pool. A module may also add sections to another module's page (`SettingsPagePart`).
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace qc::modules {
class ModuleHost;
}

namespace qc::ui {

class SettingsPage;

// Rows of equal `order` keep the order they were registered in; a row without one comes last.
inline constexpr int kLastSettingsOrder = 1 << 20;

// A row of the settings search: found by its title, its keywords and its page's title; choosing
// it opens the page and highlights the element `id`.
struct SettingsSearchRow {
  std::string id = {};
  std::string title = {};
  std::string keywords = {};
  // Where it stands among the rows of every page when their matches score the same.
  int order = kLastSettingsOrder;
  std::optional<std::string> group = std::nullopt;   // a fold that must open for the row to show
  std::optional<std::string> parent = std::nullopt;  // the row it is drawn under: where the jump falls back to
  bool binding = false;               // a key binding: ranked after every setting
};

// A row of the palette's "Settings" group, listed once something is typed: it opens the window
// on the page titled `section` when there is one, else on the page it shows.
struct SettingsCommandRow {
  std::string label = {};
  std::string section = {};  // also its detail, "Settings · <section>"
  int order = kLastSettingsOrder;
};

// An action that opens the window on the page, with its row among the palette's actions.
struct SettingsPageAction {
  std::type_index action = std::type_index(typeid(void));
  std::string label;
  std::string icon;
  std::vector<std::string> keywords;
};

using SettingsPageFactory = std::function<std::unique_ptr<SettingsPage>(const modules::ModuleHost& pool)>;

struct SettingsPageEntry {
  std::string id;     // "general", "usage": what links and tests name
  std::string title;  // the navigation's, the breadcrumb's and the search results' text
  std::string icon;   // "icons/gauge.svg"
  // Its place in the navigation, lower first; none: reached only by a link.
  std::optional<int> place;
  // For a page without a place: the navigation row that stays selected while it shows.
  std::string under;
  qreal content_width = 896;
  qreal content_gap = 32;
  // Its rows follow the scope bar's project and environment.
  bool scoped = false;
  std::vector<SettingsSearchRow> search;
  std::vector<SettingsCommandRow> commands;
  std::optional<SettingsPageAction> action;
  // Makes the page object, once, with the window; none: the page is not built yet (its stand-in
  // line shows).
  SettingsPageFactory make;
};

// Sections a module adds to another module's page, after the page's own; its search rows lead
// into that page.
struct SettingsPagePart {
  std::string page;
  std::vector<SettingsSearchRow> search;
  SettingsPageFactory make;
};

}  // namespace qc::ui
