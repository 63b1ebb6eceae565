#pragma once
// The Providers page's model: the instance list, the page of the selected instance (identity,
// runtime fields, environment variables with their secrets, models), the add-provider wizard,
// and the program updates. QML lays it out by element id and hands every click and commit back;
// every write goes through the settings service and brings the catalog in step.
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agents/core/agent_program.h"
#include "catalog/catalog.h"
#include "process/environment.h"
#include "toolkit/keyed_list_model.h"
#include "ui/metal/palette_link.h"
#include "ui/settings/providers/provider_models.h"
#include "ui/settings/providers/provider_rules.h"

namespace qc::jobs {
class Jobs;
}
namespace qc {
struct Settings;
namespace settings {
class SettingsService;
}
}  // namespace qc

namespace qc::providers {

struct InstanceRowData {
  QString id;
  QString name;
  QString version;
  QString icon;
  QString accent;  // the badge's dot colour ("#rrggbb"), or empty
  QString led;     // "green", "amber", "red", "off"
  QString status;
  bool probing = false;
  bool update = false;
  bool enabled = true;
  bool selected = false;
  QString key() const { return id; }
  enum Role { IdRole = Qt::UserRole + 1, NameRole, VersionRole, IconRole, AccentRole, LedRole, StatusRole, ProbingRole,
              UpdateRole, EnabledRole, SelectedRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const InstanceRowData&, const InstanceRowData&) = default;
};

struct EnvRowData {
  int index = 0;
  QString key_text;
  QString value_text;
  QString placeholder;  // "value", or "Stored secret, enter a new value to replace"
  bool sensitive = false;
  int seed = 0;  // grows when the fields are seeded again
  int key() const { return index; }
  enum Role { IndexRole = Qt::UserRole + 1, KeyTextRole, ValueTextRole, PlaceholderRole, SensitiveRole, SeedRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const EnvRowData&, const EnvRowData&) = default;
};

struct ModelRowData {
  QString key_id;  // the model key
  QString id;
  QString name;
  QString badges;
  int position = 0;
  bool favorite = false;
  bool hidden = false;
  bool custom_only = false;
  bool first = false;
  bool last = false;
  bool renaming = false;
  QString key() const { return key_id; }
  enum Role { KeyRole = Qt::UserRole + 1, IdRole, NameRole, BadgesRole, PositionRole, FavoriteRole, HiddenRole,
              CustomRole, FirstRole, LastRole, RenamingRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const ModelRowData&, const ModelRowData&) = default;
};

struct ModelGroupData {
  QString title;
  bool shown = false;
  QObject* rows = nullptr;
  QString key() const { return title; }
  enum Role { TitleRole = Qt::UserRole + 1, ShownRole, RowsRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const ModelGroupData&, const ModelGroupData&) = default;
};

struct ProvidersServices {
  settings::SettingsService* settings = nullptr;  // none: nothing is written
  catalog::Catalog* catalog = nullptr;
  jobs::Jobs* jobs = nullptr;  // none: an update runs on the calling thread
  std::function<void(const std::string& kind, const std::string& title)> toast;
  // This process's environment: where programs are looked for, and what a Pi update runs with.
  process::Environment env = process::Environment::current();
  agents::SecretsLoader secrets;  // empty: the store's secrets file
};

class ProvidersPage : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* instances READ instances CONSTANT)
  Q_PROPERTY(QVariantMap page READ page NOTIFY changed)
  // An instance is chosen: its fields show.
  Q_PROPERTY(bool hasSelection READ has_selection NOTIFY changed)
  Q_PROPERTY(QObject* envRows READ env_rows CONSTANT)
  Q_PROPERTY(QObject* modelGroups READ model_groups CONSTANT)
  Q_PROPERTY(QVariantMap wizard READ wizard NOTIFY changed)
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)
  Q_PROPERTY(int seed READ seed NOTIFY seeded)

 public:
  explicit ProvidersPage(ProvidersServices services, QObject* parent = nullptr);

  QObject* instances() const { return instances_; }
  QObject* env_rows() const { return env_list_; }
  QObject* model_groups() const { return group_list_; }
  QVariantMap page() const { return page_; }
  bool has_selection() const { return entry() != nullptr; }
  QVariantMap wizard() const { return wizard_view_; }
  int seed() const { return seed_; }
  QObject* palette_object() const { return palette_.object(); }
  void set_palette_object(QObject* palette);

  const toolkit::KeyedListModel<InstanceRowData>& instance_list() const { return *instances_; }
  const toolkit::KeyedListModel<EnvRowData>& env_list() const { return *env_list_; }
  const toolkit::KeyedListModel<ModelRowData>& model_rows(int group) const { return *model_lists_[std::size_t(group)]; }
  std::optional<std::string> selected() const { return selected_; }
  // The texts the fields hold now (as typed since they were seeded).
  QString field(const QString& name) const;
  bool updating(const std::string& id) const { return updating_.count(id) > 0; }

  // Everything again from the settings and the catalog; the selection falls back to the first
  // instance when the selected one is gone.
  void refresh();

  // ---- the list ----
  Q_INVOKABLE void selectInstance(const QString& id);
  Q_INVOKABLE void setEnabled(const QString& id, bool on);
  Q_INVOKABLE void refreshAll();
  // ---- the selected instance ----
  Q_INVOKABLE void editField(const QString& name, const QString& text);
  // Enter or focus lost in a field: the whole page is saved.
  Q_INVOKABLE void commit();
  Q_INVOKABLE void toggleAccentPicker();
  Q_INVOKABLE void pickAccent(int index);
  Q_INVOKABLE void clearAccent();
  Q_INVOKABLE void startUpdate();
  Q_INVOKABLE void reset();
  Q_INVOKABLE void remove();
  // ---- its variables ----
  Q_INVOKABLE void addEnvVar();
  Q_INVOKABLE void removeEnvVar(int index);
  Q_INVOKABLE void toggleEnvSensitive(int index);
  Q_INVOKABLE void editEnvKey(int index, const QString& text);
  Q_INVOKABLE void editEnvValue(int index, const QString& text);
  // ---- its models ----
  Q_INVOKABLE void setFilter(const QString& text);
  Q_INVOKABLE void toggleFavorite(const QString& key);
  Q_INVOKABLE void moveModel(int position, int step);
  Q_INVOKABLE void toggleModelVisible(const QString& key);
  Q_INVOKABLE void toggleAllVisibility();
  Q_INVOKABLE void openAddModel();
  Q_INVOKABLE void cancelAddModel();
  Q_INVOKABLE void submitCustomModel();
  Q_INVOKABLE void startRename(const QString& slug);
  Q_INVOKABLE void saveRename();
  Q_INVOKABLE void cancelRename();
  Q_INVOKABLE void removeCustomModel(const QString& slug);
  // ---- the wizard ----
  Q_INVOKABLE void openWizard();
  Q_INVOKABLE void closeWizard();
  Q_INVOKABLE void wizardKind(int kind);
  Q_INVOKABLE void wizardAccent(int index);
  Q_INVOKABLE void wizardEdit(const QString& name, const QString& text);
  Q_INVOKABLE void wizardNext();
  Q_INVOKABLE void wizardBack();

 signals:
  void changed();
  // The fields show their seeds again, dropping what was typed.
  void seeded();

 private:
  struct Field {
    QString text;
    QString placeholder;
  };
  struct EnvRow {
    std::string stored_key;
    QString key;
    QString value;
    bool sensitive = false;
    bool secret_stored = false;  // its value field says so
  };
  struct Wizard {
    int step = 0;
    Provider kind = Provider::Claude;
    std::string accent;
    std::optional<std::string> error;
    std::map<QString, Field> fields;  // label, id, binary, home, args
  };

  const catalog::CatalogEntry* entry() const;
  // Builds the fields and the variable rows from the stored instance, so unsaved input, a rename
  // in progress and error texts go; none clears the selection.
  void load(const std::optional<std::string>& id);
  void change(const std::function<void(Settings&)>& edit);
  std::vector<EnvVar> collect_env_vars(bool& refused);
  void note_binary();
  void render();

  ProvidersServices services_;
  metal::PaletteLink palette_;
  std::optional<std::string> selected_;
  std::map<QString, Field> fields_;
  std::vector<EnvRow> env_;
  bool accent_open_ = false;
  bool auto_compact_error_ = false;
  std::optional<std::string> env_message_;
  std::multiset<std::string> updating_;
  bool adding_model_ = false;
  std::optional<std::string> custom_error_;
  std::optional<std::string> renaming_;
  std::optional<Wizard> wizard_state_;
  std::string binary_note_;
  std::vector<std::string> model_keys_;
  std::vector<std::string> visible_keys_;
  int seed_ = 0;
  QVariantMap page_;
  QVariantMap wizard_view_;
  toolkit::KeyedListModel<InstanceRowData>* instances_;
  toolkit::KeyedListModel<EnvRowData>* env_list_;
  toolkit::KeyedListModel<ModelGroupData>* group_list_;
  std::vector<toolkit::KeyedListModel<ModelRowData>*> model_lists_;
};

}  // namespace qc::providers
