#include "ui/settings/general/general_page.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/permission_mode.h"
#include "json/json.h"
#include "process/program_path.h"
#include "settings/settings_engine.h"
#include "store/settings_patch.h"
#include "ui/settings/general/general_rows.h"
#include "ui/settings/widgets/small_widgets.h"

namespace qc::general {
namespace {

// The table's texts are constants of the program: each becomes a QString once, and every render
// hands out that same string, so the page's list compares its rows by pointer.
QString row_text(std::string_view s) {
  struct ByPlace {
    std::size_t operator()(std::string_view v) const noexcept {
      return std::hash<const void*>{}(v.data()) ^ v.size();
    }
  };
  struct SamePlace {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
      return a.data() == b.data() && a.size() == b.size();
    }
  };
  static std::unordered_map<std::string_view, QString, ByPlace, SamePlace> made;  // the UI thread's
  auto [at, fresh] = made.try_emplace(s);
  if (fresh) at->second = QString::fromUtf8(s.data(), qsizetype(s.size()));
  return at->second;
}

// The shown value of a key as its JSON text ("true", "paragraphs").
std::string stored_text(const Settings& shown, std::string_view key) {
  const json::Value value = setting_value(shown, key);
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::optional<std::string> optional_text(const Settings& shown, std::string_view key) {
  const json::Value value = setting_value(shown, key);
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

bool switch_on(const Settings& shown, const GeneralRow& row) {
  if (row.key == "project_grouping") return shown.project_grouping != ProjectGrouping::Separate;
  const json::Value value = setting_value(shown, row.key);
  return value.is_boolean() && value.get<bool>();
}

ui::RowPart menu_part(const QString& id, const DropdownMenu& menu, double least_width) {
  ui::RowPart part = ui::menu_button_part(id, menu.label, menu.entries, menu.icon);
  part.width = least_width;
  return part;
}

// The menu `id` made from `inputs` (what it shows, in one string), taken from the cache while they
// stay the same.
template <typename Make>
DropdownMenu menu_of(GeneralMenuCache* cache, const QString& id, std::string inputs, Make make) {
  if (!cache) return make();
  auto& [made_from, menu] = cache->made[id];
  if (made_from != inputs || menu.entries.empty()) {
    menu = make();
    made_from = std::move(inputs);
  }
  return menu;
}

// A model menu's inputs: its value (or none), the catalog's generation (its entries name the
// trigger) and the groups it lists (the hidden models are left out of them).
std::string model_menu_inputs(const std::optional<std::string>& value, const GeneralContext& context,
                              const std::vector<catalog::ModelDropdownGroup>& groups) {
  std::string out = value ? "=" + *value : std::string("none");
  out += '\n' + std::to_string(context.catalog_generation);
  for (const catalog::ModelDropdownGroup& group : groups) {
    out += "\n\x01" + group.label + '\x02' + group.empty_caption;
    for (const catalog::ModelOption& option : group.options) out += '\x03' + option.value + '\x04' + option.label;
  }
  return out;
}

std::string value_inputs(const std::optional<std::string>& value) { return value ? "=" + *value : std::string("none"); }

constexpr std::pair<bool, bool> kNotifyValues[] = {{false, false}, {true, false}, {false, true}, {true, true}};
constexpr const char* kNotifyLabels[] = {"Off", "Notifications only", "Sound only", "Notifications with sound"};

}  // namespace

QString notifications_description(const Settings& shown, bool notify_send) {
  if (shown.notify && !notify_send)
    return QStringLiteral("Notifications need notify-send (libnotify), which isn't installed. Sound only is still "
                          "available.");
  return QStringLiteral("System alerts when a thread finishes, fails, or needs input or approval. Applies to this "
                        "device while Quorline Rido is open.");
}

QString streaming_description(Streaming streaming) {
  switch (streaming) {
    case Streaming::Tokens: return QStringLiteral("Text appears token by token as the agent writes it.");
    case Streaming::Paragraphs: return QStringLiteral("Each paragraph or code block appears as soon as it is complete.");
    case Streaming::Turn: return QStringLiteral("Text appears once the agent finishes its turn.");
  }
  return {};
}

QString follow_up_description(SendShortcut send) {
  QString out = QStringLiteral("Queue follow-ups while the agent runs or steer the current run. ");
  switch (send) {
    case SendShortcut::Enter: return out + QStringLiteral("Press Ctrl + Enter to do the opposite for one message.");
    case SendShortcut::ModEnterMultiline:
      return out + QStringLiteral("Press Ctrl + Enter for single-line prompts or Ctrl + Shift + Enter for multiline "
                                  "prompts to do the opposite for one message.");
    case SendShortcut::ModEnter:
      return out + QStringLiteral("Press Ctrl + Shift + Enter to do the opposite for one message.");
  }
  return out;
}

QString background_description(BackgroundActivity activity) {
  switch (activity) {
    case BackgroundActivity::Always: return QStringLiteral("Allows background checks whenever the app is open.");
    case BackgroundActivity::Balanced:
      return QStringLiteral("Pauses health checks and git refreshes while the window has been idle for a while, or in "
                            "low power mode.");
    case BackgroundActivity::Minimal:
      return QStringLiteral("Also pauses background checks whenever the window is in the background.");
  }
  return {};
}

bool notify_send_on_path() {
  static std::optional<std::string> last_path;
  static bool found = false;
  const char* path = std::getenv("PATH");
  const std::string now = path ? path : std::string("\n");  // unset differs from every PATH
  if (last_path != now) {
    last_path = now;
    found = process::find_program("notify-send", path ? std::optional<std::string_view>(path) : std::nullopt).has_value();
  }
  return found;
}

GeneralRender general_sections(const Settings& shown, const GeneralContext& context, GeneralMenuCache* cache) {
  GeneralRender out;
  for (std::string_view title : general_section_titles()) {
    ui::SettingsSectionData section;
    section.title = row_text(title);
    if (title == "New threads") section.id = QStringLiteral("project-defaults");
    if (title == "Legacy features") {
      section.id = QStringLiteral("legacy");
      section.kind = QStringLiteral("fold");
      section.fold_open = context.legacy_open;
    }
    // Reserved: a row keeps its first part in place, so moving rows as the vector grows costs.
    section.rows.reserve(std::size_t(std::count_if(general_rows().begin(), general_rows().end(),
                                                   [&](const GeneralRow& r) { return r.section == title; })));
    for (const GeneralRow& general_row : general_rows()) {
      if (general_row.section != title) continue;
      if (general_row.shown == GeneralShown::WhileAutoSettleInactive && !shown.auto_settle_inactive) continue;
      if (general_row.shown == GeneralShown::InLegacyFold && !context.legacy_open) continue;
      ui::SettingRowData row;
      row.id = row_text(general_row.id);
      row.label = row_text(general_row.label);
      row.description = row_text(general_row.description);
      const QString control = row_text(general_row.control_id);
      switch (general_row.control) {
        case GeneralControl::Switch: row.parts.push_back(ui::switch_part(control, switch_on(shown, general_row))); break;
        case GeneralControl::Select: {
          std::vector<ui::RowChoice> choices;
          int current = -1;
          const std::string value = stored_text(shown, general_row.key);
          for (std::size_t i = 0; i < general_row.options.size(); ++i) {
            choices.push_back({int(i), row_text(general_row.options[i].first)});
            if (general_row.options[i].second == value) current = int(i);
          }
          // A stored value the menu does not offer ("manual") shows no label and no check.
          row.parts.push_back(ui::select_part(control, std::move(choices), current));
          break;
        }
        case GeneralControl::Notify: {
          std::vector<ui::RowChoice> choices;
          int current = -1;
          for (int i = 0; i < 4; ++i) {
            choices.push_back({i, QString::fromLatin1(kNotifyLabels[i])});
            if (kNotifyValues[i] == std::pair(shown.notify, shown.notify_sound)) current = i;
          }
          row.parts.push_back(ui::select_part(control, std::move(choices), current));
          break;
        }
        case GeneralControl::Models: {
          const std::optional<std::string> model = optional_text(shown, "default_model");
          const std::optional<std::string> effort = optional_text(shown, "default_reasoning");
          DropdownMenu models = menu_of(cache, QStringLiteral("default-model"), model_menu_inputs(model, context, context.groups), [&] {
            return model_menu(model, QStringLiteral("Automatic"), context.groups, context.entries);
          });
          DropdownMenu reasoning = menu_of(cache, QStringLiteral("default-reasoning"), value_inputs(effort),
                                           [&] { return reasoning_menu(effort, QStringLiteral("Automatic")); });
          if (!model) row.note = QStringLiteral("Automatic");
          row.parts.push_back(menu_part(QStringLiteral("default-model"), models, 260));
          row.parts.push_back(menu_part(QStringLiteral("default-reasoning"), reasoning, 220));
          out.menus[QStringLiteral("default-model")] = std::move(models);
          out.menus[QStringLiteral("default-reasoning")] = std::move(reasoning);
          break;
        }
        case GeneralControl::TextModels: {
          const std::optional<std::string> model =
              shown.text_model.empty() ? std::nullopt : std::optional<std::string>(shown.text_model);
          DropdownMenu models = menu_of(cache, QStringLiteral("text-model"), model_menu_inputs(model, context, context.groups_no_jcode), [&] {
            return model_menu(model, QStringLiteral("Off"), context.groups_no_jcode, context.entries);
          });
          row.parts.push_back(menu_part(QStringLiteral("text-model"), models, 260));
          out.menus[QStringLiteral("text-model")] = std::move(models);
          if (model) {
            DropdownMenu reasoning = menu_of(cache, QStringLiteral("text-reasoning"), value_inputs(shown.text_reasoning),
                                             [&] { return reasoning_menu(shown.text_reasoning, QStringLiteral("Default")); });
            row.parts.push_back(menu_part(QStringLiteral("text-reasoning"), reasoning, 220));
            out.menus[QStringLiteral("text-reasoning")] = std::move(reasoning);
          }
          break;
        }
        case GeneralControl::Access: {
          DropdownMenu access = menu_of(cache, control, value_inputs(shown.default_access),
                                        [&] { return permission_menu(shown.default_access); });
          row.parts.push_back(menu_part(control, access, 300));
          out.menus[control] = std::move(access);
          break;
        }
        case GeneralControl::Days:
          row.parts.push_back(ui::stepper_part(control, std::int64_t(shown.inactive_days), 1, 1, 90));
          break;
        case GeneralControl::Folder:
          row.parts.push_back(ui::input_part(control, QString::fromStdString(shown.add_project_dir), QStringLiteral("~/"), 288));
          break;
        case GeneralControl::Version: row.parts.push_back(ui::mono_part(context.version)); break;
        case GeneralControl::Link:
          row.parts.push_back(ui::button_part(control, general_row.control_id == "view-diagnostics" ? QStringLiteral("View diagnostics")
                                                                                          : QStringLiteral("View licenses")));
          break;
      }
      if (general_row.description.empty()) {
        if (general_row.id == "thread-notifications") row.description = notifications_description(shown, context.notify_send);
        if (general_row.id == "response-streaming") row.description = streaming_description(shown.streaming);
        if (general_row.id == "follow-up-behavior") row.description = follow_up_description(shown.send_shortcut);
        if (general_row.id == "background-activity") row.description = background_description(shown.background_activity);
      }
      row.resettable = general_row.resettable && settings::SettingsEngine::reset_offered(shown, general_row.id);
      section.rows.push_back(std::move(row));
    }
    out.sections.push_back(std::move(section));
  }
  return out;
}

std::vector<ui::SettingsSectionData> GeneralSettingsPage::sections(ui::PageHost& host) {
  GeneralContext context;
  if (catalog_) {
    context.entries = catalog_->entries();
    context.groups = catalog_->model_dropdown_groups(false);
    context.groups_no_jcode = catalog_->model_dropdown_groups(true);
    context.catalog_generation = catalog_->generation();
  }
  context.notify_send = notify_send_on_path();
  context.legacy_open = host.fold_open("legacy");
  context.version = version_;
  GeneralRender render = general_sections(host.shown_settings(), context, &menu_cache_);
  menus_ = std::move(render.menus);
  return std::move(render.sections);
}

bool GeneralSettingsPage::handle(const ui::PageEvent& event, ui::PageHost& host) {
  using Kind = ui::PageEvent::Kind;
  const GeneralRow* row = find_general_row(event.row.toStdString());
  if (!row) return false;
  if (event.kind == Kind::Press) {
    if (row->control != GeneralControl::Link) return false;
    host.show_page(row->control_id == "view-diagnostics" ? "diagnostics" : "licenses");
    return true;
  }
  settings::SettingsEngine* engine = host.engine();
  if (!engine) return true;
  const Settings& shown = host.shown_settings();
  switch (event.kind) {
    case Kind::Toggle:
      if (row->control != GeneralControl::Switch) return false;
      engine->set_switch(row->key, !switch_on(shown, *row));
      // New checks answer the switch at once.
      if (row->key == "update_checks" && catalog_) catalog_->probe_all_providers();
      return true;
    case Kind::Choose:
      if (row->control == GeneralControl::Notify) {
        if (event.value < 0 || event.value > 3) return false;
        engine->set_thread_notifications(kNotifyValues[event.value].first, kNotifyValues[event.value].second);
        return true;
      }
      if (row->control != GeneralControl::Select || event.value < 0 || event.value >= (long long)row->options.size())
        return false;
      if (const std::string_view stored = row->options[std::size_t(event.value)].second;
          stored == "true" || stored == "false")
        engine->set_switch(row->key, stored == "true");
      else
        engine->set_choice(row->key, stored);
      return true;
    case Kind::Step:
      if (row->control != GeneralControl::Days) return false;
      engine->set_number("inactive_days", std::uint64_t(std::clamp<long long>(event.value, 1, 90)));
      return true;
    case Kind::Pick: {
      const auto menu = menus_.find(event.part);
      if (menu == menus_.end()) return false;
      const auto value = menu->second.pick(event.value);
      if (!value) return true;
      if (event.part == QStringLiteral("default-model")) engine->set_default_model(*value);
      if (event.part == QStringLiteral("text-model")) engine->set_text_model(*value);
      if (event.part == QStringLiteral("default-reasoning")) engine->set_reasoning("default_reasoning", *value);
      if (event.part == QStringLiteral("text-reasoning")) engine->set_reasoning("text_reasoning", *value);
      if (event.part == QStringLiteral("default-access")) {
        std::optional<int> mode;
        if (*value)
          if (const auto parsed = parse_permission_mode(**value)) mode = int(*parsed);
        engine->set_default_access(mode);
      }
      return true;
    }
    case Kind::Press: break;
  }
  return false;
}

}  // namespace qc::general
