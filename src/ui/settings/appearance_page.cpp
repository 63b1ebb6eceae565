#include "ui/settings/appearance_page.h"

#include "settings/settings_engine.h"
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
  const bool blue_orange = shown.diff_colors == DiffColors::BlueOrange;
  // The palette's colours for changes under this machine's choice: deletions, then additions.
  RowPart dots;
  dots.kind = RowPart::Kind::Dots;
  dots.choices = blue_orange ? std::vector<RowChoice>{{0, QStringLiteral("warning_text")}, {1, QStringLiteral("info_text")}}
                             : std::vector<RowChoice>{{0, QStringLiteral("danger_text")}, {1, QStringLiteral("success")}};
  diff.parts.push_back(std::move(dots));
  diff.parts.push_back(select_part(QStringLiteral("diff-colors"),
                                   {{0, QStringLiteral("Red & green (default)")}, {1, QStringLiteral("Blue & orange")}},
                                   blue_orange ? 1 : 0,
                                   blue_orange ? QStringLiteral("Blue & orange") : QStringLiteral("Red & green")));
  diff.resettable = shown.diff_colors != defaults.diff_colors;
  interface.rows.push_back(std::move(diff));

  SettingRowData context = appearance_row(
      "composer-context", "Composer context",
      "Keep branch and worktree controls below the composer after a thread starts.");
  context.parts.push_back(switch_part(QStringLiteral("composer-context"), shown.composer_context));
  context.resettable = shown.composer_context != defaults.composer_context;
  interface.rows.push_back(std::move(context));

  SettingRowData width = appearance_row("chat-width", "Chat width",
                                        "Set how wide messages and the composer can grow on large screens.");
  width.parts.push_back(select_part(
      QStringLiteral("chat-width"),
      {{0, QStringLiteral("Comfortable (default)")}, {1, QStringLiteral("Wide")}, {2, QStringLiteral("Full")}},
      int(shown.chat_width)));
  width.resettable = shown.chat_width != defaults.chat_width;
  interface.rows.push_back(std::move(width));

  SettingRowData cards = appearance_row(
      "thread-cards", "Thread cards",
      "Comfortable cards show the project, branch and agent. Compact ones fit a thread on one line.");
  cards.parts.push_back(select_part(QStringLiteral("thread-density"),
                                    {{0, QStringLiteral("Comfortable")}, {1, QStringLiteral("Compact")}},
                                    shown.compact_threads ? 1 : 0));
  cards.resettable = shown.compact_threads != defaults.compact_threads;
  interface.rows.push_back(std::move(cards));

  std::vector<SettingsSectionData> out;
  out.push_back(std::move(colors));
  out.push_back(std::move(interface));
  return out;
}

std::vector<SettingsSectionData> AppearancePage::sections(PageHost& host) {
  return appearance_sections(host.shown_settings());
}

bool AppearancePage::handle(const PageEvent& event, PageHost& host) {
  settings::SettingsEngine* engine = host.engine();
  const std::string row = event.row.toStdString();
  if (event.kind == PageEvent::Kind::Toggle) {
    const auto edit = appearance_switch(row, host.shown_settings());
    if (!edit) return false;
    if (engine) engine->set_switch(edit->key, edit->on);
    return true;
  }
  if (event.kind == PageEvent::Kind::Choose) {
    const auto edit = appearance_choice(row, int(event.value));
    if (!edit) return false;
    if (engine) {
      if (edit->is_switch)
        engine->set_switch(edit->key, edit->on);
      else
        engine->set_choice(edit->key, edit->value);
    }
    return true;
  }
  return false;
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
