#include "ui/settings/scope_bar.h"

#include <algorithm>

#include "workspace/workspace_utils.h"

namespace qc::ui {

namespace {

QString scope_text(const std::string& s) { return QString::fromStdString(s); }

int scope_hue(const std::string& name) { return int(stable_str_hash(name) % 6); }

bool is_selected_environment(const settings::EnvironmentChoice& choice, const settings::EnvironmentEntry& entry) {
  using Kind = settings::EnvironmentChoice::Kind;
  if (choice.kind == Kind::ThisMachine) return !entry.id;
  if (choice.kind == Kind::Remote) return entry.id && *entry.id == choice.id;
  return false;
}

}  // namespace

QHash<int, QByteArray> ScopeMenuEntry::role_names() {
  return {{LabelRole, "label"},     {IconRole, "icon"},   {TickedRole, "ticked"}, {SeparatorRole, "separatorBefore"},
          {OfflineRole, "offline"}, {BadgeRole, "badge"}, {HueRole, "hue"}};
}

QVariant ScopeMenuEntry::value(int role) const {
  switch (role) {
    case LabelRole: return label;
    case IconRole: return icon;
    case TickedRole: return ticked;
    case SeparatorRole: return separator_before;
    case OfflineRole: return offline;
    case BadgeRole: return badge;
    case HueRole: return hue;
  }
  return {};
}

ScopeBarView scope_bar_view(const settings::SettingsScope& scope, const std::vector<settings::EnvironmentEntry>& entries) {
  using Kind = settings::EnvironmentChoice::Kind;
  ScopeBarView v;

  // Every project name of every environment, the first of equal names kept.
  std::vector<std::string> names;
  for (const settings::EnvironmentEntry& e : entries)
    for (const settings::EnvironmentProject& p : e.projects)
      if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);

  if (!scope.project) {
    v.project_label = QStringLiteral("All projects");
  } else {
    const bool known = std::find(names.begin(), names.end(), *scope.project) != names.end();
    v.project_label = known ? scope_text(*scope.project) : QStringLiteral("Unavailable project");
    v.project_badge = scope_text(initials(*scope.project));
    v.project_hue = scope_hue(*scope.project);
  }
  ScopeMenuEntry all_projects;
  all_projects.label = QStringLiteral("All projects");
  all_projects.ticked = !scope.project;
  all_projects.scope = {std::nullopt, scope.environment};
  v.project_menu.push_back(std::move(all_projects));
  for (std::size_t i = 0; i < names.size(); ++i) {
    ScopeMenuEntry e;
    e.label = scope_text(names[i]);
    e.badge = scope_text(initials(names[i]));
    e.hue = scope_hue(names[i]);
    e.ticked = scope.project && *scope.project == names[i];
    e.separator_before = i == 0;
    e.scope = {names[i], scope.environment};
    v.project_menu.push_back(std::move(e));
  }

  const bool all = scope.environment.kind == Kind::All;
  v.word = all && entries.size() >= 2 ? QStringLiteral("across") : QStringLiteral("on");
  if (all) {
    if (entries.size() >= 2) {
      v.environment_label = QStringLiteral("All environments");
    } else {
      v.environment_label = entries.empty() ? QString() : scope_text(entries.front().label);
      v.environment_icon = QStringLiteral("icons/laptop.svg");
    }
  } else {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const settings::EnvironmentEntry& e) {
      return is_selected_environment(scope.environment, e);
    });
    if (found == entries.end()) {
      v.environment_label = QStringLiteral("Unavailable environment");
    } else {
      v.environment_label = scope_text(found->label);
      v.environment_icon = found->id ? QStringLiteral("icons/server.svg") : QStringLiteral("icons/laptop.svg");
    }
  }
  if (entries.size() >= 2) {
    ScopeMenuEntry e;
    e.label = QStringLiteral("All environments");
    e.icon = QStringLiteral("icons/layers.svg");
    e.ticked = all;
    e.scope = {scope.project, settings::EnvironmentChoice::all()};
    v.environment_menu.push_back(std::move(e));
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const settings::EnvironmentEntry& entry = entries[i];
    ScopeMenuEntry e;
    e.label = scope_text(entry.label);
    e.icon = entry.id ? QStringLiteral("icons/server.svg") : QStringLiteral("icons/laptop.svg");
    e.ticked = is_selected_environment(scope.environment, entry) || (all && entries.size() == 1);
    e.offline = !entry.connected;
    e.separator_before = i == 0 && entries.size() >= 2;
    e.scope = {scope.project, entry.id ? settings::EnvironmentChoice::remote(*entry.id)
                                       : settings::EnvironmentChoice::this_machine()};
    v.environment_menu.push_back(std::move(e));
  }
  return v;
}

}  // namespace qc::ui
