#pragma once
// The settings window's engine, without a window: the scope selection, the one change path
// every control ends in, the resets, the restore and the link-port input. Machine settings go to
// this machine's settings.json, the scoped ones to each target of the scope (this machine, a
// project's overrides, linked environments). Every write goes through the settings service; a
// change with nothing to write writes nothing, and `changed` still tells the view to render.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_environments.h"
#include "settings/settings_scope.h"
#include "store/settings_store.h"

namespace qc::settings {

class SettingsService;

// A settings row with a reset control, and the keys its reset lays the defaults of.
struct ResetRow {
  std::string_view id;
  std::string_view label;
  std::string_view page;
  std::vector<std::string_view> keys;
};
// The 57 rows, General's first, in page order.
std::span<const ResetRow> reset_rows();
const ResetRow* find_reset_row(std::string_view id);

// The link port typed into its field: an optional "+" and decimal digits from 1 to 65535; an
// empty (or blank) field is the default port. None for anything else.
std::optional<std::uint16_t> read_link_port(std::string_view text);
inline constexpr const char* kLinkPortError = "Enter a port from 1 to 65535.";

class SettingsEngine : public QObject {
  Q_OBJECT
 public:
  explicit SettingsEngine(SettingsService& service, QObject* parent = nullptr);

  // Where the linked environments and this machine's projects come from (the workspace); none
  // leaves this machine alone with no projects. It must outlive its use or be cleared first.
  void set_environments(SettingsEnvironments* environments) { environments_ = environments; }

  // ---- scope ----
  const SettingsScope& scope() const { return scope_; }
  void set_scope(SettingsScope scope);
  bool scoped_page() const { return scoped_page_; }
  // Whether the settings window shows a page whose rows follow the scope.
  void set_scoped_page(bool scoped) { scoped_page_ = scoped; }
  // Computed afresh from the settings, the scope and the environments.
  ScopedSettings scoped() const;

  // ---- the change path ----
  // Runs `edit` on a copy of the shown settings and writes what really changed; the same edit
  // runs on each target's own settings.
  void change(const std::function<void(Settings&)>& edit);
  // The handlers. Keys are settings.json names; an enumeration value is its JSON text.
  void set_switch(std::string_view key, bool on);  // project_grouping and auto_settle_inactive included
  void set_choice(std::string_view key, std::string_view value);
  void set_number(std::string_view key, std::uint64_t number);  // inactive_days, health_check_secs,
                                                                // cleanup_inactive_worktrees
  void set_cleanup_inactive_enabled(bool on);                   // on: 8 days; off: unset
  void set_thread_notifications(bool notify, bool sound);
  void set_default_access(std::optional<int> mode);  // 0..4; none or another number: "Automatic"
  void set_default_model(std::optional<std::string> model);
  void set_text_model(std::optional<std::string> model);            // none: "Off" (the empty text)
  void set_reasoning(std::string_view key, std::optional<std::string> name);  // default_ or text_reasoning
  // A text field's commit (Enter or focus lost): trimmed, and written only when it differs from
  // the shown value, or always when the row's values are mixed.
  void commit_text(std::string_view key, const QString& typed);

  // ---- resets ----
  // Whether the row's keys, as shown, differ from the defaults.
  bool reset_offered(std::string_view row_id) const;
  // The same against settings already at hand (a render's shown settings).
  static bool reset_offered(const Settings& shown, std::string_view row_id);
  void reset(std::string_view row_id);
  // "Use the environment's value": removes the selected project's overrides of the keys.
  void use_environment_values(const std::vector<std::string>& keys);

  // ---- restore ----
  // The labels of the settings that differ from their defaults.
  std::vector<std::string> restore_labels() const;
  // This machine only; keeps the providers, hubs, model lists, link settings and both kinds
  // of per-project overrides.
  void restore_defaults();

  // ---- link port ----
  // Empty when accepted (and stored when it differs), else the message to show.
  QString commit_port(const QString& typed);

  // ---- saving ----
  // The last failed save of settings.json; cleared by the next save that succeeds.
  std::optional<settings_store::SaveError> save_error() const;

 signals:
  // After every change, reset and restore, written or not: render again.
  void changed();
  void scopeChanged();
  void saveErrorChanged();

 private:
  SettingsService& service_;
  SettingsEnvironments* environments_ = nullptr;
  SettingsScope scope_;
  bool scoped_page_ = true;
};

}  // namespace qc::settings
