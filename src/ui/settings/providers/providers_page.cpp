#include "ui/settings/providers/providers_page.h"

#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/secrets.h"
#include "store/settings_edits.h"
#include "store/settings_store.h"
#include "text/white_space.h"
#include "ui/pickers/model_picker_view.h"
#include "ui/settings/providers/provider_update.h"

namespace qc::providers {
namespace {

QString page_text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

QString led_name(Led led) {
  switch (led) {
    case Led::Green: return QStringLiteral("green");
    case Led::Amber: return QStringLiteral("amber");
    case Led::Red: return QStringLiteral("red");
    case Led::Off: break;
  }
  return QStringLiteral("off");
}

constexpr const char* kStoredSecret = "Stored secret, enter a new value to replace";
constexpr const char* kModelGroups[] = {"Favorites", "All", "Hidden from picker"};

bool ascii_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

QHash<int, QByteArray> InstanceRowData::role_names() {
  return {{IdRole, "instanceId"}, {NameRole, "name"},       {VersionRole, "version"}, {IconRole, "icon"},
          {AccentRole, "accent"},   {LedRole, "led"},         {StatusRole, "status"},   {ProbingRole, "probing"},
          {UpdateRole, "update"},   {EnabledRole, "enabled"}, {SelectedRole, "selected"}};
}
QVariant InstanceRowData::value(int role) const {
  switch (role) {
    case IdRole: return id;
    case NameRole: return name;
    case VersionRole: return version;
    case IconRole: return icon;
    case AccentRole: return accent;
    case LedRole: return led;
    case StatusRole: return status;
    case ProbingRole: return probing;
    case UpdateRole: return update;
    case EnabledRole: return enabled;
    case SelectedRole: return selected;
  }
  return {};
}

QHash<int, QByteArray> EnvRowData::role_names() {
  return {{IndexRole, "index"},         {KeyTextRole, "keyText"},     {ValueTextRole, "valueText"},
          {PlaceholderRole, "placeholder"}, {SensitiveRole, "sensitive"}, {SeedRole, "seed"}};
}
QVariant EnvRowData::value(int role) const {
  switch (role) {
    case IndexRole: return index;
    case KeyTextRole: return key_text;
    case ValueTextRole: return value_text;
    case PlaceholderRole: return placeholder;
    case SensitiveRole: return sensitive;
    case SeedRole: return seed;
  }
  return {};
}

QHash<int, QByteArray> ModelRowData::role_names() {
  return {{KeyRole, "modelKey"},   {IdRole, "modelId"},      {NameRole, "name"},     {BadgesRole, "badges"},
          {PositionRole, "position"}, {FavoriteRole, "favorite"}, {HiddenRole, "hidden"}, {CustomRole, "customOnly"},
          {FirstRole, "first"},       {LastRole, "last"},         {RenamingRole, "renaming"}};
}
QVariant ModelRowData::value(int role) const {
  switch (role) {
    case KeyRole: return key_id;
    case IdRole: return id;
    case NameRole: return name;
    case BadgesRole: return badges;
    case PositionRole: return position;
    case FavoriteRole: return favorite;
    case HiddenRole: return hidden;
    case CustomRole: return custom_only;
    case FirstRole: return first;
    case LastRole: return last;
    case RenamingRole: return renaming;
  }
  return {};
}

QHash<int, QByteArray> ModelGroupData::role_names() {
  return {{TitleRole, "title"}, {ShownRole, "shown"}, {RowsRole, "rows"}};
}
QVariant ModelGroupData::value(int role) const {
  switch (role) {
    case TitleRole: return title;
    case ShownRole: return shown;
    case RowsRole: return QVariant::fromValue(rows);
  }
  return {};
}

ProvidersPage::ProvidersPage(ProvidersServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      palette_(this, [this] { render(); }),
      instances_(new toolkit::KeyedListModel<InstanceRowData>(this)),
      env_list_(new toolkit::KeyedListModel<EnvRowData>(this)),
      group_list_(new toolkit::KeyedListModel<ModelGroupData>(this)) {
  for (int i = 0; i < 3; ++i) model_lists_.push_back(new toolkit::KeyedListModel<ModelRowData>(this));
  if (services_.catalog) connect(services_.catalog, &catalog::Catalog::changed, this, [this] { render(); });
  refresh();
}

void ProvidersPage::set_palette_object(QObject* palette) {
  if (palette_.set_object(palette)) render();
}

QString ProvidersPage::field(const QString& name) const {
  const auto f = fields_.find(name);
  return f == fields_.end() ? QString() : f->second.text;
}

const catalog::CatalogEntry* ProvidersPage::entry() const {
  if (!selected_ || !services_.catalog) return nullptr;
  return services_.catalog->entry(*selected_);
}

void ProvidersPage::change(const std::function<void(Settings&)>& edit) {
  if (services_.settings) services_.settings->update(edit);
}

void ProvidersPage::refresh() {
  if (!selected_ || !settings_store::has_provider_instance(*selected_)) {
    const auto instances = settings_store::provider_instances();
    load(instances.empty() ? std::nullopt : std::optional<std::string>(instances.front().id));
    return;
  }
  note_binary();
  render();
}

void ProvidersPage::note_binary() {
  // A search of the program folders and a file's metadata: done when the instance or the page
  // changes, not at every render.
  const auto instance = selected_ ? settings_store::provider_instance(*selected_) : std::nullopt;
  binary_note_ = instance ? binary_status_text(*instance, services_.env) : std::string();
}

void ProvidersPage::load(const std::optional<std::string>& id) {
  const auto instance = id ? settings_store::provider_instance(*id) : std::nullopt;
  accent_open_ = false;
  auto_compact_error_ = false;
  env_message_.reset();
  adding_model_ = false;
  custom_error_.reset();
  renaming_.reset();
  env_.clear();
  fields_.clear();
  if (!instance) {
    selected_.reset();
  } else {
    selected_ = instance->id;
    const KindTexts& kind = kind_texts(instance->kind);
    auto seed = [this](const char* name, const std::string& text, std::string_view placeholder) {
      fields_[QString::fromLatin1(name)] = {QString::fromStdString(text), page_text(placeholder)};
    };
    seed("name", instance->name, kind.name);
    seed("binary", instance->binary, kind.id);
    seed("home", instance->home, kind.home_placeholder);
    seed("auto_compact", instance->auto_compact, "e.g. 300000");
    seed("args", instance->args, kind.args_placeholder);
    seed("accent", instance->accent, "#2563eb");
    seed("filter", "", "Filter models");
    seed("slug", "", kind.slug_placeholder);
    for (const EnvVar& var : instance->env)
      env_.push_back({var.key, QString::fromStdString(var.key), QString::fromStdString(var.value), var.sensitive,
                      var.sensitive && has_secret(instance->id, var.key)});
  }
  note_binary();
  ++seed_;
  render();
  emit seeded();
}

// ---- the list ----

void ProvidersPage::selectInstance(const QString& id) { load(id.toStdString()); }

void ProvidersPage::setEnabled(const QString& id, bool on) {
  change([&](Settings& s) { settings_store::set_provider_enabled(s, id.toStdString(), on); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  render();
}

void ProvidersPage::refreshAll() {
  if (services_.catalog) services_.catalog->probe_all_providers();
  render();
}

// ---- the selected instance ----

void ProvidersPage::editField(const QString& name, const QString& text) {
  fields_[name].text = text;
  if (name == QStringLiteral("filter")) render();
}

std::vector<EnvVar> ProvidersPage::collect_env_vars(bool& refused) {
  refused = false;
  const std::string& id = *selected_;
  // A sensitive variable renamed to a key another variable has would take that one's secret.
  for (std::size_t i = 0; i < env_.size(); ++i) {
    const std::string key = trimmed(env_[i].key);
    if (!env_[i].sensitive || key == env_[i].stored_key || key.empty()) continue;
    for (std::size_t j = 0; j < env_.size(); ++j)
      if (j != i && trimmed(env_[j].key) == key) {
        env_message_ = "Another variable already uses " + key + ".";
        env_[i].key = QString::fromStdString(env_[i].stored_key);
        refused = true;
        return {};
      }
  }
  env_message_.reset();
  std::vector<EnvVar> out;
  bool cleared = false;
  for (EnvRow& row : env_) {
    const std::string key = trimmed(row.key);
    if (!row.sensitive) {
      out.push_back({key, row.value.toStdString(), false});
      continue;
    }
    if (key != row.stored_key) rename_secret(id, row.stored_key, key);
    if (!row.value.isEmpty()) {
      store_secret(id, key, row.value.toStdString());
      row.value.clear();
      row.secret_stored = true;
      cleared = true;
    }
    row.stored_key = key;
    out.push_back({key, "", true});
  }
  if (cleared) ++seed_;
  return out;
}

void ProvidersPage::commit() {
  if (!selected_) return;
  const std::string id = *selected_;
  const std::string auto_compact = trimmed(field(QStringLiteral("auto_compact")));
  auto_compact_error_ = !auto_compact.empty() && !agents::parse_auto_compact_window(auto_compact);
  std::string accent = trimmed(field(QStringLiteral("accent")));
  if (!accent.empty() && !parse_accent(accent)) accent.clear();
  const std::string name = trimmed(field(QStringLiteral("name")));
  const std::string binary = trimmed(field(QStringLiteral("binary")));
  const std::string home = trimmed(field(QStringLiteral("home")));
  const std::string args = trimmed(field(QStringLiteral("args")));
  const int seed_before = seed_;
  bool refused = false;
  std::vector<EnvVar> env = collect_env_vars(refused);
  if (refused) {
    ++seed_;
    render();
    emit seeded();
    return;
  }
  if (!settings_store::provider_instance_unchanged(id, name, binary, home, args, env, auto_compact, accent)) {
    change([&](Settings& s) { settings_store::update_provider_instance(s, id, name, binary, home, args, env, auto_compact, accent); });
    if (services_.catalog) services_.catalog->sync_providers_from_settings();
    note_binary();
  }
  render();
  if (seed_ != seed_before) emit seeded();
}

void ProvidersPage::toggleAccentPicker() {
  if (!selected_) return;
  accent_open_ = !accent_open_;
  render();
}

void ProvidersPage::pickAccent(int index) {
  const auto choices = accent_choices(palette_.palette());
  if (!selected_ || index < 0 || index >= int(choices.size())) return;
  const std::string text = accent_text(choices[std::size_t(index)]);
  change([&](Settings& s) { settings_store::set_provider_accent(s, *selected_, text); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  fields_[QStringLiteral("accent")].text = QString::fromStdString(text);
  ++seed_;
  render();
  emit seeded();
}

void ProvidersPage::clearAccent() {
  if (!selected_) return;
  change([&](Settings& s) { settings_store::clear_provider_accent(s, *selected_); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  fields_[QStringLiteral("accent")].text.clear();
  ++seed_;
  render();
  emit seeded();
}

void ProvidersPage::startUpdate() {
  if (!selected_ || updating(*selected_)) return;  // two npm installs of one package can break it
  const auto instance = settings_store::provider_instance(*selected_);
  if (!instance) return;
  auto command = provider_update_command(*instance, services_.env, services_.secrets);
  if (!command) return;
  const std::string id = instance->id;
  updating_.insert(id);
  render();
  auto finish = [this, id, label = command->label](std::optional<std::string> failure) {
    updating_.erase(id);
    if (services_.catalog) {
      const Result<void> outcome = failure ? Result<void>(Failure(*failure)) : Result<void>();
      const catalog::ProviderUpdateNotice notice = services_.catalog->finish_provider_update(id, label, outcome);
      if (services_.toast) services_.toast(notice.success ? "success" : "error", notice.text);
    }
    render();
  };
  if (!services_.jobs) {
    finish(run_provider_update(command->command));
    return;
  }
  services_.jobs->run_long("provider-update", this, [cmd = command->command] { return run_provider_update(cmd); },
                           std::move(finish));
}

void ProvidersPage::reset() {
  if (!selected_) return;
  const std::string id = *selected_;
  change([&](Settings& s) { settings_store::reset_provider_instance(s, id); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  load(id);
}

void ProvidersPage::remove() {
  if (!selected_) return;
  const std::string id = *selected_;
  change([&](Settings& s) { settings_store::remove_provider_instance(s, id); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  const auto instances = settings_store::provider_instances();
  load(instances.empty() ? std::nullopt : std::optional<std::string>(instances.front().id));
}

// ---- its variables ----

void ProvidersPage::addEnvVar() {
  if (!selected_) return;
  commit();
  const std::string id = *selected_;
  change([&](Settings& s) { settings_store::add_env_var(s, id); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  load(id);
}

void ProvidersPage::removeEnvVar(int index) {
  if (!selected_ || index < 0) return;
  commit();
  const std::string id = *selected_;
  change([&](Settings& s) { settings_store::remove_env_var(s, id, std::size_t(index)); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  load(id);
}

void ProvidersPage::toggleEnvSensitive(int index) {
  if (!selected_ || index < 0 || index >= int(env_.size())) return;
  const std::string id = *selected_;
  const EnvRow& row = env_[std::size_t(index)];
  const std::string key = trimmed(row.key);
  const std::string value = row.value.toStdString();
  const bool sensitive = !row.sensitive;
  change([&](Settings& s) { settings_store::set_env_var_sensitive(s, id, std::size_t(index), key, sensitive, value); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  load(id);
}

void ProvidersPage::editEnvKey(int index, const QString& text) {
  if (index >= 0 && index < int(env_.size())) env_[std::size_t(index)].key = text;
}

void ProvidersPage::editEnvValue(int index, const QString& text) {
  if (index >= 0 && index < int(env_.size())) env_[std::size_t(index)].value = text;
}

// ---- its models ----

void ProvidersPage::setFilter(const QString& text) { editField(QStringLiteral("filter"), text); }

void ProvidersPage::toggleFavorite(const QString& key) {
  const catalog::CatalogEntry* e = entry();
  if (!e) return;
  for (const catalog::ModelEntry& m : e->models)
    if (catalog::model_key(m) == key.toStdString()) {
      services_.catalog->toggle_favorite_model(m);
      break;
    }
  render();
}

void ProvidersPage::moveModel(int position, int step) {
  const auto keys = moved_keys(model_keys_, position, step);
  if (!keys) return;
  change([&](Settings& s) { settings_store::set_models_order(s, *keys); });
  if (services_.catalog) services_.catalog->rebuild_model_lists();
  render();
}

void ProvidersPage::toggleModelVisible(const QString& key) {
  const std::string k = key.toStdString();
  // A custom-only model is always offered.
  if (std::find(visible_keys_.begin(), visible_keys_.end(), k) == visible_keys_.end()) return;
  const auto hidden = settings_store::hidden_models();
  const bool now_hidden = std::find(hidden.begin(), hidden.end(), k) != hidden.end();
  change([&](Settings& s) { settings_store::set_models_hidden(s, {k}, !now_hidden); });
  render();
}

void ProvidersPage::toggleAllVisibility() {
  if (model_keys_.empty()) return;
  const auto hidden = settings_store::hidden_models();
  const bool any_hidden = std::any_of(model_keys_.begin(), model_keys_.end(), [&](const std::string& k) {
    return std::find(hidden.begin(), hidden.end(), k) != hidden.end();
  });
  change([&](Settings& s) { settings_store::set_models_hidden(s, visible_keys_, !any_hidden); });
  render();
}

void ProvidersPage::openAddModel() {
  if (!selected_) return;
  adding_model_ = true;
  custom_error_.reset();
  render();
}

void ProvidersPage::cancelAddModel() {
  adding_model_ = false;
  custom_error_.reset();
  render();
}

void ProvidersPage::submitCustomModel() {
  const catalog::CatalogEntry* e = entry();
  if (!selected_ || !e) return;
  const std::string id = *selected_;
  const std::string slug = trimmed(field(QStringLiteral("slug")));
  custom_error_ = custom_model_error(*e, slug, settings_store::has_custom_model(id, slug));
  if (custom_error_) {
    render();
    return;
  }
  adding_model_ = false;
  fields_[QStringLiteral("slug")].text.clear();
  change([&](Settings& s) { settings_store::add_custom_model(s, id, slug); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  ++seed_;
  render();
  emit seeded();
}

void ProvidersPage::startRename(const QString& slug) {
  if (!selected_) return;
  const std::string s = slug.toStdString();
  renaming_ = s;
  fields_[QStringLiteral("rename")] = {QString::fromStdString(settings_store::custom_model_name(*selected_, s).value_or("")),
                                       slug};
  ++seed_;
  render();
  emit seeded();
}

void ProvidersPage::saveRename() {
  if (!selected_ || !renaming_) return;
  const std::string id = *selected_;
  const std::string slug = *renaming_;
  renaming_.reset();
  const std::string name = trimmed(field(QStringLiteral("rename")));
  change([&](Settings& s) { settings_store::rename_custom_model(s, id, slug, name); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  render();
}

void ProvidersPage::cancelRename() {
  renaming_.reset();
  render();
}

void ProvidersPage::removeCustomModel(const QString& slug) {
  if (!selected_) return;
  const std::string id = *selected_;
  change([&](Settings& s) { settings_store::remove_custom_model(s, id, slug.toStdString()); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  render();
}

// ---- the wizard ----

void ProvidersPage::openWizard() {
  Wizard w;
  w.fields[QStringLiteral("label")] = {{}, QStringLiteral("e.g. Work")};
  w.fields[QStringLiteral("id")] = {{}, QStringLiteral("claude_work")};
  w.fields[QStringLiteral("binary")] = {{}, QStringLiteral("claude")};
  w.fields[QStringLiteral("home")] = {{}, QStringLiteral("~/.claude")};
  w.fields[QStringLiteral("args")] = {{}, {}};
  wizard_state_ = std::move(w);
  ++seed_;
  render();
  emit seeded();
}

void ProvidersPage::closeWizard() {
  wizard_state_.reset();
  render();
}

void ProvidersPage::wizardKind(int kind) {
  if (!wizard_state_ || kind < 0 || kind > 2) return;
  wizard_state_->kind = Provider(kind);
  render();
}

void ProvidersPage::wizardAccent(int index) {
  const auto choices = accent_choices(palette_.palette());
  if (!wizard_state_ || index < 0 || index >= int(choices.size())) return;
  const std::string text = accent_text(choices[std::size_t(index)]);
  wizard_state_->accent = wizard_state_->accent == text ? std::string() : text;
  render();
}

void ProvidersPage::wizardEdit(const QString& name, const QString& text) {
  if (wizard_state_ && wizard_state_->fields.count(name)) wizard_state_->fields[name].text = text;
}

void ProvidersPage::wizardNext() {
  if (!wizard_state_) return;
  Wizard& w = *wizard_state_;
  const KindTexts& kind = kind_texts(w.kind);
  if (w.step == 0) {
    w.fields[QStringLiteral("id")].placeholder = page_text(kind.id) + QStringLiteral("_work");
    w.fields[QStringLiteral("binary")].placeholder = page_text(kind.id);
    w.fields[QStringLiteral("home")].placeholder = page_text(kind.home_placeholder);
    w.step = 1;
    render();
    return;
  }
  if (w.step == 1) {
    const WizardId checked = check_wizard_id(w.fields[QStringLiteral("id")].text.toStdString(),
                                             w.fields[QStringLiteral("label")].text.toStdString(), w.kind,
                                             [](const std::string& id) { return settings_store::has_provider_instance(id); });
    w.error = checked.error;
    if (!checked.error) {
      w.fields[QStringLiteral("id")].text = QString::fromStdString(checked.id);
      w.step = 2;
      ++seed_;
      render();
      emit seeded();
      return;
    }
    render();
    return;
  }
  ProviderInstance instance;
  instance.id = trimmed(w.fields[QStringLiteral("id")].text);
  instance.kind = w.kind;
  instance.name = trimmed(w.fields[QStringLiteral("label")].text);
  instance.enabled = true;
  instance.binary = trimmed(w.fields[QStringLiteral("binary")].text);
  instance.home = trimmed(w.fields[QStringLiteral("home")].text);
  instance.args = trimmed(w.fields[QStringLiteral("args")].text);
  instance.accent = w.accent;
  wizard_state_.reset();
  change([&](Settings& s) { settings_store::add_provider_instance(s, instance); });
  if (services_.catalog) services_.catalog->sync_providers_from_settings();
  if (services_.toast) services_.toast("success", "Provider instance added");
  load(instance.id);
}

void ProvidersPage::wizardBack() {
  if (!wizard_state_) return;
  if (wizard_state_->step == 0) {
    wizard_state_.reset();
  } else {
    --wizard_state_->step;
    wizard_state_->error.reset();
  }
  render();
}

// ---- render ----

void ProvidersPage::render() {
  // The list, in the catalog's order.
  std::vector<InstanceRowData> rows;
  if (services_.catalog)
    for (const catalog::CatalogEntry& e : services_.catalog->entries()) {
      InstanceRowData row;
      row.id = QString::fromStdString(e.instance.id);
      row.name = QString::fromStdString(agents::display_name(e.instance));
      row.version = QString::fromStdString(e.version.value_or(""));
      row.icon = QString::fromStdString(pickers::provider_icon_path(e.instance.kind));
      if (const auto accent = parse_accent(e.instance.accent)) row.accent = QString::fromStdString(accent_text(*accent));
      const ProviderStatus status = provider_status(e, &services_.env);
      row.led = led_name(status.led);
      row.status = QString::fromStdString(status.text);
      row.probing = e.probing;
      row.update = update_available(e);
      row.enabled = e.instance.enabled;
      row.selected = selected_ && *selected_ == e.instance.id;
      rows.push_back(std::move(row));
    }
  instances_->set_rows(std::move(rows));

  QVariantMap page;
  const catalog::CatalogEntry* e = entry();
  page[QStringLiteral("hasSelection")] = e != nullptr;
  auto field_of = [&](const char* name, const char* text_key, const char* placeholder_key) {
    const auto f = fields_.find(QString::fromLatin1(name));
    page[QString::fromLatin1(text_key)] = f == fields_.end() ? QString() : f->second.text;
    page[QString::fromLatin1(placeholder_key)] = f == fields_.end() ? QString() : f->second.placeholder;
  };
  std::vector<ModelGroup> groups;
  if (e) {
    const ProviderInstance& instance = e->instance;
    const KindTexts& kind = kind_texts(instance.kind);
    page[QStringLiteral("title")] = QString::fromStdString(agents::display_name(instance));
    page[QStringLiteral("icon")] = QString::fromStdString(pickers::provider_icon_path(instance.kind));
    const auto accent = parse_accent(instance.accent);
    page[QStringLiteral("accentColor")] = accent ? QString::fromStdString(accent_text(*accent)) : QString();
    const bool can_update = update_available(*e);
    const bool busy = updating(instance.id);
    page[QStringLiteral("showUpdate")] = can_update;
    page[QStringLiteral("updating")] = busy;
    page[QStringLiteral("updateLabel")] =
        busy ? QStringLiteral("Updating") : QStringLiteral("Install ") + QString::fromStdString(e->latest_version.value_or(""));
    const bool builtin = is_builtin(instance);
    page[QStringLiteral("showReset")] = builtin && reset_changes_something(instance);
    page[QStringLiteral("resetTooltip")] =
        QStringLiteral("Reset %1 provider settings").arg(QString::fromStdString(agents::display_name(instance)));
    page[QStringLiteral("showRemove")] = !builtin;
    page[QStringLiteral("removeTooltip")] = QStringLiteral("Delete instance ") + QString::fromStdString(instance.id);
    page[QStringLiteral("note")] = QString::fromStdString(display_name_note(*e, &services_.env));
    page[QStringLiteral("account")] = QString::fromStdString(account_text(*e));
    page[QStringLiteral("binaryDescription")] = page_text(kind.binary_description);
    page[QStringLiteral("binaryNote")] = QString::fromStdString(binary_note_);
    page[QStringLiteral("homeLabel")] = page_text(kind.home_label);
    page[QStringLiteral("homeDescription")] = page_text(kind.home_description);
    page[QStringLiteral("argsDescription")] = page_text(kind.args_description);
    page[QStringLiteral("autoCompactShown")] = instance.kind == Provider::Claude;
    page[QStringLiteral("autoCompactError")] =
        auto_compact_error_ ? QStringLiteral("Enter a number from 100,000 to 1,000,000.") : QString();
    page[QStringLiteral("accentOpen")] = accent_open_;
    QVariantList choices;
    const auto colours = accent_choices(palette_.palette());
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const std::string text = accent_text(colours[i]);
      choices.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("accent-choice:%1").arg(i)},
                                 {QStringLiteral("color"), QString::fromStdString(text)},
                                 {QStringLiteral("selected"), ascii_equal(text, instance.accent)}});
    }
    page[QStringLiteral("accentChoices")] = choices;
    page[QStringLiteral("envMessage")] = QString::fromStdString(env_message_.value_or(""));
    // Models.
    const Settings stored = settings_store::snapshot();
    const ModelsView models = models_view(*e, stored.favorites, stored.hidden_models, model_filter(field(QStringLiteral("filter")).toStdString()));
    model_keys_ = models.keys;
    visible_keys_ = models.visible_keys;
    page[QStringLiteral("modelCounts")] = QString::fromStdString(models.counts);
    page[QStringLiteral("filterShown")] = models.filter_shown;
    page[QStringLiteral("visibilityLabel")] = QString::fromStdString(models.visibility_label);
    page[QStringLiteral("visibilityDisabled")] = models.visibility_disabled;
    page[QStringLiteral("adding")] = adding_model_;
    page[QStringLiteral("customError")] = QString::fromStdString(custom_error_.value_or(""));
    page[QStringLiteral("emptyLine")] = QString::fromStdString(models.empty_line);
    page[QStringLiteral("renaming")] = QString::fromStdString(renaming_.value_or(""));
    groups = models.groups;
  } else {
    model_keys_.clear();
    visible_keys_.clear();
  }
  field_of("name", "nameText", "namePlaceholder");
  field_of("binary", "binaryText", "binaryPlaceholder");
  field_of("home", "homeText", "homePlaceholder");
  field_of("auto_compact", "autoCompactText", "autoCompactPlaceholder");
  field_of("args", "argsText", "argsPlaceholder");
  field_of("accent", "accentText", "accentPlaceholder");
  field_of("filter", "filterText", "filterPlaceholder");
  field_of("slug", "slugText", "slugPlaceholder");
  field_of("rename", "renameText", "renamePlaceholder");
  page_ = std::move(page);

  std::vector<EnvRowData> env;
  for (std::size_t i = 0; i < env_.size() && e; ++i) {
    EnvRowData row;
    row.index = int(i);
    row.key_text = env_[i].key;
    row.value_text = env_[i].value;
    row.sensitive = env_[i].sensitive;
    row.placeholder = env_[i].secret_stored ? QString::fromLatin1(kStoredSecret) : QStringLiteral("value");
    row.seed = seed_;
    env.push_back(std::move(row));
  }
  env_list_->set_rows(std::move(env));

  std::vector<ModelGroupData> group_rows;
  for (int g = 0; g < 3; ++g) {
    std::vector<ModelRowData> models;
    for (const ModelGroup& group : groups) {
      if (group.title != kModelGroups[g]) continue;
      for (const ModelRow& r : group.rows) {
        ModelRowData row;
        row.key_id = QString::fromStdString(r.key);
        row.id = QString::fromStdString(r.id);
        row.name = QString::fromStdString(r.name);
        row.badges = QString::fromStdString(r.badges);
        row.position = int(r.position);
        row.favorite = r.favorite;
        row.hidden = r.hidden;
        row.custom_only = r.custom_only;
        row.first = r.first;
        row.last = r.last;
        row.renaming = renaming_ && *renaming_ == r.id;
        models.push_back(std::move(row));
      }
    }
    ModelGroupData group;
    group.title = QString::fromLatin1(kModelGroups[g]);
    group.shown = !models.empty();
    group.rows = model_lists_[std::size_t(g)];
    model_lists_[std::size_t(g)]->set_rows(std::move(models));
    group_rows.push_back(std::move(group));
  }
  group_list_->set_rows(std::move(group_rows));

  QVariantMap wizard;
  wizard[QStringLiteral("open")] = wizard_state_.has_value();
  if (wizard_state_) {
    const Wizard& w = *wizard_state_;
    wizard[QStringLiteral("step")] = w.step;
    wizard[QStringLiteral("kind")] = int(w.kind);
    wizard[QStringLiteral("error")] = QString::fromStdString(w.error.value_or(""));
    wizard[QStringLiteral("homeLabel")] = page_text(kind_texts(w.kind).home_label);
    for (const auto& [name, f] : w.fields) {
      wizard[name + QStringLiteral("Text")] = f.text;
      wizard[name + QStringLiteral("Placeholder")] = f.placeholder;
    }
    QVariantList choices;
    const auto colours = accent_choices(palette_.palette());
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const std::string text = accent_text(colours[i]);
      choices.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("wizard-accent:%1").arg(i)},
                                 {QStringLiteral("color"), QString::fromStdString(text)},
                                 {QStringLiteral("selected"), text == w.accent}});
    }
    wizard[QStringLiteral("accentChoices")] = choices;
  }
  wizard_view_ = std::move(wizard);
  emit changed();
}

}  // namespace qc::providers
