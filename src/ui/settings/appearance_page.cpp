#include "ui/settings/appearance_page.h"

#include "ui/settings/settings_view.h"

namespace qc::ui {

namespace {

const themes::ThemeEntry* appearance_theme_entry(std::string_view id) {
  for (const themes::ThemeEntry& e : themes::theme_list())
    if (e.id == id) return &e;
  return nullptr;
}

QString appearance_text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

SettingRowData appearance_row(const char* id, const char* label, const char* description) {
  SettingRowData row;
  row.id = QString::fromLatin1(id);
  row.label = QString::fromUtf8(label);
  row.description = QString::fromUtf8(description);
  return row;
}

}  // namespace

std::vector<SettingsSectionData> appearance_sections(const Settings& shown) {
  const Settings defaults = Settings::defaults();
  SettingsSectionData colors;
  colors.id = QStringLiteral("appearance");
  colors.title = QStringLiteral("Colors & themes");
  colors.kind = QStringLiteral("bare");
  colors.content = QStringLiteral("appearance-colors");

  SettingsSectionData interface;
  interface.id = QStringLiteral("appearance-interface");
  interface.title = QStringLiteral("Interface");

  SettingRowData diff = appearance_row("diff-color-scheme", "Diff colors",
                                       "Choose colors for additions and deletions, including change counts.");
  diff.control = QStringLiteral("diff-colors");
  diff.control_id = QStringLiteral("diff-colors");
  diff.choices = {{0, QStringLiteral("Red & green (default)")}, {1, QStringLiteral("Blue & orange")}};
  const bool blue_orange = shown.diff_colors == DiffColors::BlueOrange;
  diff.current = blue_orange ? 1 : 0;
  diff.trigger_label = blue_orange ? QStringLiteral("Blue & orange") : QStringLiteral("Red & green");
  // The palette's colours for changes under this machine's choice: deletions, then additions.
  diff.dots = blue_orange ? QStringList{QStringLiteral("warning_text"), QStringLiteral("info_text")}
                          : QStringList{QStringLiteral("danger_text"), QStringLiteral("success")};
  diff.resettable = shown.diff_colors != defaults.diff_colors;
  interface.rows.push_back(std::move(diff));

  SettingRowData context = appearance_row(
      "composer-context", "Composer context",
      "Keep branch and worktree controls below the composer after a thread starts.");
  context.control = QStringLiteral("switch");
  context.control_id = QStringLiteral("composer-context");
  context.checked = shown.composer_context;
  context.resettable = shown.composer_context != defaults.composer_context;
  interface.rows.push_back(std::move(context));

  SettingRowData width = appearance_row("chat-width", "Chat width",
                                        "Set how wide messages and the composer can grow on large screens.");
  width.control = QStringLiteral("select");
  width.control_id = QStringLiteral("chat-width");
  width.choices = {{0, QStringLiteral("Comfortable (default)")}, {1, QStringLiteral("Wide")}, {2, QStringLiteral("Full")}};
  width.current = int(shown.chat_width);
  width.trigger_label = width.choices[std::size_t(width.current)].label;
  width.resettable = shown.chat_width != defaults.chat_width;
  interface.rows.push_back(std::move(width));

  SettingRowData cards = appearance_row(
      "thread-cards", "Thread cards",
      "Comfortable cards show the project, branch and agent. Compact ones fit a thread on one line.");
  cards.control = QStringLiteral("select");
  cards.control_id = QStringLiteral("thread-density");
  cards.choices = {{0, QStringLiteral("Comfortable")}, {1, QStringLiteral("Compact")}};
  cards.current = shown.compact_threads ? 1 : 0;
  cards.trigger_label = cards.choices[std::size_t(cards.current)].label;
  cards.resettable = shown.compact_threads != defaults.compact_threads;
  interface.rows.push_back(std::move(cards));

  std::vector<SettingsSectionData> out;
  out.push_back(std::move(colors));
  out.push_back(std::move(interface));
  return out;
}

std::optional<SwitchEdit> appearance_switch(const std::string& row_id, const Settings& shown) {
  if (row_id == "composer-context") return SwitchEdit{"composer_context", !shown.composer_context};
  return std::nullopt;
}

std::optional<ChoiceEdit> appearance_choice(const std::string& row_id, int value) {
  if (row_id == "diff-color-scheme" && (value == 0 || value == 1))
    return ChoiceEdit{"diff_colors", value == 1 ? "blue_orange" : "red_green"};
  if (row_id == "chat-width" && value >= 0 && value <= 2) {
    static const char* const kWidths[] = {"comfortable", "wide", "full"};
    return ChoiceEdit{"chat_width", kWidths[value]};
  }
  if (row_id == "thread-cards" && (value == 0 || value == 1)) return ChoiceEdit{"compact_threads", {}, true, value == 1};
  return std::nullopt;
}

std::optional<ThemeMode> scheme_mode(int index) {
  switch (index) {
    case 0: return ThemeMode::System;
    case 1: return ThemeMode::Light;
    case 2: return ThemeMode::Dark;
  }
  return std::nullopt;
}

std::vector<SchemeCardData> scheme_cards_of(const Settings& shown) {
  // The previews: the stored themes when they have the wanted darkness, else Bone and Graphite.
  const themes::ThemeEntry* light_entry = appearance_theme_entry(shown.light_theme);
  const themes::ThemeEntry* dark_entry = appearance_theme_entry(shown.dark_theme);
  const QString light = light_entry && !light_entry->palette->dark ? appearance_text(shown.light_theme) : QStringLiteral("bone");
  const QString dark = dark_entry && dark_entry->palette->dark ? appearance_text(shown.dark_theme) : QStringLiteral("graphite");
  static const char* const kLabels[] = {"System", "Light", "Dark"};
  static const char* const kTooltips[] = {"Follow the system appearance", "Use light mode", "Use dark mode"};
  std::vector<SchemeCardData> out;
  for (int i = 0; i < 3; ++i) {
    SchemeCardData card;
    card.label = QString::fromLatin1(kLabels[i]);
    card.tooltip = QString::fromLatin1(kTooltips[i]);
    card.current = scheme_mode(i) == shown.theme_mode;
    card.light_theme = light;
    card.dark_theme = dark;
    out.push_back(std::move(card));
  }
  return out;
}

FamilyChoice family_choice(const themes::ThemeFamily& family) {
  FamilyChoice choice;
  for (std::string_view id : family.ids) {
    const themes::ThemeEntry* e = appearance_theme_entry(id);
    if (!e) continue;
    auto& slot = e->palette->dark ? choice.dark : choice.light;
    if (!slot) slot = std::string(id);
  }
  return choice;
}

std::vector<FamilyData> family_cards_of(const Settings& shown, const std::vector<DiffListModel<SwatchData>*>& swatches) {
  std::vector<FamilyData> out;
  const auto families = themes::theme_families();
  for (std::size_t f = 0; f < families.size(); ++f) {
    const themes::ThemeFamily& family = families[f];
    FamilyData card;
    card.name = appearance_text(family.name);
    bool has_light = false;
    bool has_dark = false;
    std::vector<SwatchData> rows;
    for (std::string_view id : family.ids) {
      const themes::ThemeEntry* e = appearance_theme_entry(id);
      if (!e) continue;
      const bool dark = e->palette->dark;
      (dark ? has_dark : has_light) = true;
      SwatchData swatch;
      swatch.id = appearance_text(id);
      swatch.dark = dark;
      swatch.current = id == (dark ? shown.dark_theme : shown.light_theme);
      swatch.tooltip = QStringLiteral("Use ") + appearance_text(e->name) + QStringLiteral(" for ") +
                       (dark ? QStringLiteral("dark") : QStringLiteral("light")) + QStringLiteral(" mode");
      if (swatch.current) (dark ? card.dark_badge : card.light_badge) = true;
      rows.push_back(std::move(swatch));
    }
    card.tooltip = has_light && has_dark ? QStringLiteral("Use for both light and dark")
                   : has_light           ? QStringLiteral("Use for light mode only")
                                         : QStringLiteral("Use for dark mode only");
    if (f < swatches.size()) {
      swatches[f]->set_rows(std::move(rows));
      card.swatches = swatches[f];
    }
    out.push_back(std::move(card));
  }
  return out;
}

}  // namespace qc::ui
