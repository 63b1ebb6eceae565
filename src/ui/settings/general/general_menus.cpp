#include "ui/settings/general/general_menus.h"

#include "core/permission_mode.h"
#include "core/reasoning_choice.h"
#include "ui/pickers/model_picker_view.h"

namespace qc::general {
namespace {

QString menu_text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

void add(DropdownMenu& menu, ui::RowMenuEntry::Kind kind, QString label, std::optional<std::optional<std::string>> value,
         bool checked = false, bool disabled = false) {
  ui::RowMenuEntry entry;
  entry.kind = kind;
  entry.label = std::move(label);
  entry.checked = checked;
  entry.disabled = disabled;
  menu.entries.push_back(std::move(entry));
  menu.picks.push_back(value.has_value() && !disabled);
  menu.values.push_back(value ? *value : std::nullopt);
}

std::optional<Provider> kind_named(std::string_view instance, const std::vector<catalog::CatalogEntry>& entries) {
  for (const catalog::CatalogEntry& e : entries)
    if (e.instance.id == instance) return e.instance.kind;
  if (instance == "claude") return Provider::Claude;
  if (instance == "pi") return Provider::Pi;
  if (instance == "jcode") return Provider::Jcode;
  return std::nullopt;
}

}  // namespace

std::optional<std::optional<std::string>> DropdownMenu::pick(long long index) const {
  if (index < 0 || index >= static_cast<long long>(entries.size()) || !picks[std::size_t(index)]) return std::nullopt;
  return values[std::size_t(index)];
}

DropdownMenu model_menu(const std::optional<std::string>& current, const QString& unset_label,
                        const std::vector<catalog::ModelDropdownGroup>& groups,
                        const std::vector<catalog::CatalogEntry>& entries) {
  DropdownMenu menu;
  if (!current) {
    menu.label = unset_label;
  } else {
    const catalog::ModelEntry* found = nullptr;
    for (const catalog::CatalogEntry& e : entries)
      for (const catalog::ModelEntry& m : e.models)
        if (!found && catalog::model_key(m) == *current) found = &m;
    if (found) {
      menu.label = QString::fromStdString(found->display_name);
      menu.icon = QString::fromStdString(pickers::provider_icon_path(found->kind));
    } else {
      const auto colon = current->find(':');
      const std::string instance = current->substr(0, colon);
      menu.label = QString::fromStdString(colon == std::string::npos ? *current : current->substr(colon + 1));
      if (const auto kind = kind_named(instance, entries))
        menu.icon = QString::fromStdString(pickers::provider_icon_path(*kind));
    }
  }
  add(menu, ui::RowMenuEntry::Kind::Item, unset_label, std::optional<std::string>(), !current.has_value());
  if (groups.empty()) add(menu, ui::RowMenuEntry::Kind::Item, QStringLiteral("No providers available"), std::nullopt, false, true);
  for (const catalog::ModelDropdownGroup& group : groups) {
    add(menu, ui::RowMenuEntry::Kind::Separator, {}, std::nullopt);
    add(menu, ui::RowMenuEntry::Kind::Heading, QString::fromStdString(group.label), std::nullopt);
    if (group.options.empty())
      add(menu, ui::RowMenuEntry::Kind::Item, QString::fromStdString(group.empty_caption), std::nullopt, false, true);
    for (const catalog::ModelOption& option : group.options)
      add(menu, ui::RowMenuEntry::Kind::Item, QString::fromStdString(option.label),
          std::optional<std::string>(option.value), current && *current == option.value);
  }
  return menu;
}

std::optional<ReasoningChoice> stored_reasoning(const std::optional<std::string>& stored) {
  if (!stored) return std::nullopt;
  return parse_reasoning_choice(*stored);
}

DropdownMenu reasoning_menu(const std::optional<std::string>& stored, const QString& unset_label) {
  const std::optional<ReasoningChoice> current = stored_reasoning(stored);
  DropdownMenu menu;
  menu.icon = QStringLiteral("icons/brain.svg");
  menu.label = current ? menu_text(label(*current)) : unset_label;
  add(menu, ui::RowMenuEntry::Kind::Item, unset_label, std::optional<std::string>(), !current.has_value());
  add(menu, ui::RowMenuEntry::Kind::Separator, {}, std::nullopt);
  auto choice = [&](const ReasoningChoice& c) {
    add(menu, ui::RowMenuEntry::Kind::Item, menu_text(label(c)), std::optional<std::string>(std::string(wire_name(c))),
        current && *current == c);
  };
  if (unset_label != QStringLiteral("Default")) choice(ReasoningChoice::default_choice());
  for (ReasoningLevel level :
       {ReasoningLevel::Low, ReasoningLevel::Medium, ReasoningLevel::High, ReasoningLevel::Xhigh, ReasoningLevel::Max})
    choice(ReasoningChoice::of_level(level));
  add(menu, ui::RowMenuEntry::Kind::Separator, {}, std::nullopt);
  add(menu, ui::RowMenuEntry::Kind::Heading, QStringLiteral("Claude only"), std::nullopt);
  choice(ReasoningChoice::ultracode());
  choice(ReasoningChoice::ultrathink());
  return menu;
}

DropdownMenu permission_menu(const std::optional<std::string>& stored) {
  struct Option {
    const char* icon;
    const char* label;
    const char* description;
    const char* value;  // none for "Automatic"
  };
  static const Option options[] = {
      {"", "Automatic", "Start with the permissions of the thread you have open.", nullptr},
      {"icons/lock.svg", "Supervised", "Ask before commands and file changes.", "default"},
      {"icons/pen-line.svg", "Auto-accept edits", "Auto-approve edits, ask before other actions.", "acceptEdits"},
      {"icons/sparkles.svg", "Auto", "Supported providers approve routine actions; others still ask.", "auto"},
      {"icons/pencil-ruler.svg", "Plan", "Plan first, without editing files or running commands.", "plan"},
      {"icons/lock-open.svg", "Full access", "Allow commands and edits without prompts.", "bypassPermissions"},
  };
  // Any text that is not one of the five modes shows as "Automatic".
  const bool known = stored && parse_permission_mode(*stored).has_value();
  DropdownMenu menu;
  for (const Option& o : options) {
    const bool current = o.value ? known && *stored == o.value : !known;
    if (current) {
      menu.label = QString::fromUtf8(o.label);
      menu.icon = QString::fromLatin1(o.icon);
    }
    add(menu, ui::RowMenuEntry::Kind::Item, QString::fromUtf8(o.label),
        o.value ? std::optional<std::string>(o.value) : std::optional<std::string>(), current);
    menu.entries.back().icon = QString::fromLatin1(o.icon);
    menu.entries.back().description = QString::fromUtf8(o.description);
  }
  return menu;
}

}  // namespace qc::general
