#pragma once
// The scope bar of the scoped pages: "Applying settings for" [project] "across"/"on"
// [environment], from the scope selection and the environments the workspace lists.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <vector>

#include "settings/settings_scope.h"

namespace qc::ui {

// One entry of a scope menu; picking it selects `scope`.
struct ScopeMenuEntry {
  QString label;
  QString icon;  // "icons/laptop.svg", "icons/server.svg", "icons/layers.svg" or empty
  bool ticked = false;
  bool separator_before = false;
  bool offline = false;
  QString badge;  // a project's monogram
  int hue = 0;    // the monogram's avatar colour, 0..5
  settings::SettingsScope scope;

  enum Role { LabelRole = Qt::UserRole + 1, IconRole, TickedRole, SeparatorRole, OfflineRole, BadgeRole, HueRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const ScopeMenuEntry& o) const { return label == o.label; }
  friend bool operator==(const ScopeMenuEntry&, const ScopeMenuEntry&) = default;
};

struct ScopeBarView {
  QString project_label;
  QString project_badge;  // empty: no monogram
  int project_hue = 0;
  QString word;  // "across" or "on"
  QString environment_label;
  QString environment_icon;
  std::vector<ScopeMenuEntry> project_menu;
  std::vector<ScopeMenuEntry> environment_menu;
};

ScopeBarView scope_bar_view(const settings::SettingsScope& scope, const std::vector<settings::EnvironmentEntry>& entries);

}  // namespace qc::ui
