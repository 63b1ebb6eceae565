#include "settings/settings_scope.h"

#include <QString>
#include <algorithm>
#include <array>
#include <deque>

#include "json/json.h"
#include "store/settings_patch.h"
#include "store/shared_settings.h"

namespace qc::settings {

namespace {

using ScopeObject = json::Value::object_t;

constexpr std::array<std::string_view, 27> kScopeKeyOrder = {
    "default_model",        "default_reasoning",        "default_access",
    "workspace",            "submodules",               "start_from_origin",
    "branch_naming",        "branch_prefix",            "branch_instructions",
    "writing_style",        "writing_instructions",     "follow_pr_templates",
    "worktrees_dir",        "cleanup_deleted_worktrees", "cleanup_inactive_worktrees",
    "cleanup_merged_worktrees", "cleanup_unchanged_worktrees", "text_model",
    "text_reasoning",       "auto_resume_limited",      "snooze_limited",
    "auto_settle_merged",   "auto_settle_inactive",     "inactive_days",
    "continue_after_restart", "update_checks",          "agent_browser",
};

const std::vector<ScopedRow>& scoped_row_table() {
  // One table: the rows a scope shows are the rows offered between machines.
  static const std::vector<ScopedRow> rows = [] {
    std::vector<ScopedRow> out;
    for (const SharedSettingRow& row : shared_setting_rows()) out.push_back({row.id, row.label, row.keys});
    return out;
  }();
  return rows;
}

std::string scope_value_display(const json::Value& value) {
  if (value.is_null()) return "Automatic";
  if (value.is_boolean()) return value.get<bool>() ? "On" : "Off";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return "Empty";
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    const qsizetype first = shown.at(0).isHighSurrogate() && shown.size() > 1 ? 2 : 1;
    return (shown.left(first).toUpper() + shown.mid(first)).toStdString();
  }
  return json::write_compact(value);
}

struct Candidate {
  std::string label;
  std::optional<std::string> environment;
  std::optional<std::string> project;
  const Settings* effective;  // the environment's settings, or its project's below
  std::optional<json::Value> override_map;
};

std::string with_label(const char* text, const std::string& label) {
  std::string out = text;
  out.replace(out.find("{}"), 2, label);
  return out;
}

}  // namespace

std::span<const std::string_view> scoped_keys() { return kScopeKeyOrder; }

std::span<const ScopedRow> scoped_rows() { return scoped_row_table(); }

const ScopedRow* find_scoped_row(std::string_view id) {
  for (const ScopedRow& row : scoped_row_table())
    if (row.id == id) return &row;
  return nullptr;
}

std::string scope_value_text(const json::Value& value) { return scope_value_display(value); }

ScopedSettings compute_scoped_settings(const Settings& local, const SettingsScope& scope, bool scoped_page,
                                       const std::vector<EnvironmentEntry>& entries) {
  ScopedSettings result;
  result.settings = local;
  result.project = scope.project;
  result.scoped_page = scoped_page;
  if (!scoped_page) {
    result.targets.push_back({"", local, std::nullopt, std::nullopt});
    return result;
  }

  std::vector<const EnvironmentEntry*> chosen;
  const auto& choice = scope.environment;
  if (choice.kind == EnvironmentChoice::Kind::All) {
    for (const auto& entry : entries)
      if (entry.connected && entry.settings) chosen.push_back(&entry);
  } else {
    const EnvironmentEntry* match = nullptr;
    for (const auto& entry : entries) {
      const bool same = choice.kind == EnvironmentChoice::Kind::ThisMachine ? !entry.id.has_value()
                                                                             : entry.id && *entry.id == choice.id;
      if (same) {
        match = &entry;
        break;
      }
    }
    if (!match)
      result.notice = "That environment is no longer connected.";
    else if (!match->connected)
      result.notice = with_label("{} is offline; its settings stay as they are.", match->label);
    else if (!match->settings)
      result.notice =
          with_label("{} doesn't share its settings yet. Update the app there to edit them here.", match->label);
    else
      chosen.push_back(match);
  }

  std::vector<Candidate> candidates;
  std::deque<Settings> project_settings;  // the effective settings of projects with overrides
  if (!result.notice) {
    for (const EnvironmentEntry* entry : chosen) {
      const Settings& own = *entry->settings;
      if (!scope.project) {
        candidates.push_back({entry->label, entry->id, std::nullopt, &own, std::nullopt});
        continue;
      }
      for (const auto& project : entry->projects) {
        if (project.name != *scope.project) continue;
        Candidate candidate{entry->label, entry->id, project.path, &own, std::nullopt};
        if (const auto it = own.project_overrides.find(project.path); it != own.project_overrides.end()) {
          candidate.override_map = it->second;
          candidate.effective = &project_settings.emplace_back(settings_for_project(own, project.path));
        }
        candidates.push_back(std::move(candidate));
      }
    }
    if (candidates.empty())
      result.notice = scope.project ? with_label("{} isn't a project on the selected environments.", *scope.project)
                                    : std::string("No connected environment shares its settings.");
  }
  if (result.notice) return result;

  // Machine settings keep this machine's values: a change of one is written here and compared
  // with what is here, so the row must show it too.
  copy_environment_settings(result.settings, *candidates.front().effective);

  for (std::size_t index = 0; index < kScopeKeyOrder.size(); ++index) {
    const Settings& first = *candidates.front().effective;
    const bool differs = std::any_of(candidates.begin() + 1, candidates.end(), [&](const Candidate& c) {
      return !same_environment_setting(index, first, *c.effective);
    });
    if (!differs) continue;
    auto& values = result.mixed[std::string(kScopeKeyOrder[index])];
    for (const auto& candidate : candidates)
      values.push_back({candidate.label, scope_value_display(environment_setting_value(index, *candidate.effective))});
  }

  result.targets.reserve(candidates.size());
  for (const auto& candidate : candidates) {
    if (candidate.override_map && candidate.override_map->is_object())
      for (const auto& [key, value] : candidate.override_map->items()) result.overridden.insert(key);
    ScopeTarget& target = result.targets.emplace_back(
        ScopeTarget{candidate.label, local, candidate.environment, candidate.project});
    copy_environment_settings(target.settings, *candidate.effective);
  }
  return result;
}

std::optional<RowScope> row_scope(const ScopedSettings& scoped, std::string_view row_id) {
  if (!scoped.scoped_page) return std::nullopt;
  const ScopedRow* row = find_scoped_row(row_id);
  if (!row) return std::nullopt;
  RowScope state;
  const bool per_project =
      std::all_of(row->keys.begin(), row->keys.end(), [](std::string_view key) { return is_project_setting(key); });
  if (scoped.notice)
    state.lock = scoped.notice;
  else if (scoped.project && !per_project)
    state.lock = "Applies to the whole environment. Pick All projects to change it.";
  std::vector<MixedValue> mixed;
  for (const std::string_view key : row->keys) {
    state.keys.emplace_back(key);
    const std::string name(key);
    if (const auto it = scoped.mixed.find(name); it != scoped.mixed.end())
      mixed.insert(mixed.end(), it->second.begin(), it->second.end());
    if (scoped.overridden.count(name)) state.overridden = true;
  }
  if (!mixed.empty()) state.mixed = std::move(mixed);
  state.project_scope = scoped.project.has_value() && per_project;
  return state;
}

}  // namespace qc::settings
