#pragma once
// One row of the command palette and what activating it does. Rows are values, built anew from
// the workspace and the query each time the palette needs them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/palette/palette_page.h"

namespace qc {
class Workspace;
}

namespace qc::palette {

struct PaletteServices;

// A command of a row; runs after the palette is dismissed, on the workspace that opened it.
using PaletteRun = std::function<void(Workspace&, const PaletteServices&)>;

struct PaletteAction {
  enum class Kind { None, OpenPage, Run, Complete, Unavailable };
  Kind kind = Kind::None;
  PalettePage page;                       // OpenPage
  std::string text;                       // Complete: the query; Unavailable: the message
  std::shared_ptr<const PaletteRun> run;  // Run: shared by the row and its copies

  static PaletteAction none() { return {}; }
  static PaletteAction open_page(PalettePage page) { return {Kind::OpenPage, std::move(page), {}, nullptr}; }
  static PaletteAction complete(std::string text) { return {Kind::Complete, {}, std::move(text), nullptr}; }
  static PaletteAction unavailable(std::string message) { return {Kind::Unavailable, {}, std::move(message), nullptr}; }
  static PaletteAction of(PaletteRun run) {
    return {Kind::Run, {}, {}, std::make_shared<const PaletteRun>(std::move(run))};
  }
};

// The row's icon: a built-in icon by name ("square-pen", "brands/gitlab"), optionally in a colour
// of its own, or a monogram with one of the badge hues.
struct PaletteIcon {
  std::string name;
  std::string tint;      // "#rrggbb"; empty: the icon colour
  std::string monogram;  // set: a count badge with these letters instead of an icon
  int hue = 0;
  bool operator==(const PaletteIcon&) const = default;
};

struct PaletteItem {
  std::string group;
  PaletteIcon icon;
  std::string label;
  std::optional<std::string> label_suffix;
  std::optional<std::string> detail;
  std::optional<std::string> detail_icon;
  std::optional<std::string> caption;
  std::optional<std::string> badge;
  std::optional<std::string> shortcut;
  std::optional<std::string> hint;
  // The label, every detail in the order it was set, then the keywords.
  std::vector<std::string> search_terms;
  PaletteAction action;

  PaletteItem(std::string group_title, std::string label_text, PaletteIcon row_icon);
  PaletteItem& with_detail(std::string text);
  PaletteItem& with_keywords(std::initializer_list<std::string> words);
  PaletteItem& with_keyword(std::string word);

  bool actionable() const { return action.kind != PaletteAction::Kind::None; }
};

// The query as the matching reads it.
struct PaletteQuery {
  bool command_mode = false;       // root page only: the query starts with ">"
  std::string needle;              // without the ">"s, trimmed, lower case
  std::vector<std::string> terms;  // the needle split at white space
};
PaletteQuery normalise_query(std::string_view text, bool root_page);

// Keeps the rows that match every term and orders them by group (in order of first appearance),
// score and built position; in command mode only "Actions" rows. No terms: the rows as built.
std::vector<PaletteItem> rank_rows(std::vector<PaletteItem> rows, const PaletteQuery& query);

// The text in lower case (Unicode, as the query is folded).
std::string lower_text(std::string_view text);

}  // namespace qc::palette
