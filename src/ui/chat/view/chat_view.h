#pragma once
// The chat pane of one thread: what the whole view needs (its session and surroundings, the
// chat's width, which popover is open, Escape's cascade, the focus) and the part view models it
// owns, each handed to its QML as a property: the composer, the completion menu, the stash, the
// controls row, the footer, the usage row, the status line, the worktree setup panel, the
// environment strip and the find bar. It reads its thread's Session on every change and tells
// every part; QML lays it out (ChatView.qml); every decision is a method a test calls without a
// window.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

#include "catalog/catalog.h"
#include "session/session.h"
#include "store/settings.h"
#include "toolkit/action_table.h"
#include "ui/chat/composer/composer_facts.h"
#include "ui/chat/view/command_menu_model.h"
#include "ui/chat/view/composer_model.h"
#include "ui/chat/view/composer_popover.h"
#include "ui/chat/view/controls_row_model.h"
#include "ui/chat/view/environment_strip_model.h"
#include "ui/chat/view/find_bar_model.h"
#include "ui/chat/view/footer_model.h"
#include "ui/chat/view/prompt_stash.h"
#include "ui/chat/view/setup_panel_model.h"
#include "ui/chat/view/status_line_model.h"
#include "ui/chat/view/usage_row_model.h"
#include "ui/metal/palette_link.h"
#include "workspace/workspace.h"

namespace qc {
namespace jobs {
class Jobs;
}
namespace metal {
struct Palette;
}
namespace transcript {
class TurnDiffPanel;
}
namespace toolkit {
class KeyMap;
}
}  // namespace qc

Q_MOC_INCLUDE("ui/changes/turn_diff_panel.h")

namespace qc::chat {

class ChatView : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ChatViewModel)
  QML_UNCREATABLE("made by the chat pane")
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY sessionChanged)
  Q_PROPERTY(QObject* workspace READ workspace_object WRITE set_workspace_object NOTIFY sessionChanged)
  Q_PROPERTY(QObject* catalog READ catalog_object WRITE set_catalog_object NOTIFY sessionChanged)
  Q_PROPERTY(qc::transcript::TurnDiffPanel* diffPanel READ diff_panel_object NOTIFY sessionChanged)
  // The palette the view's colours come from (a PaletteObject, the window's ActivePalette).
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY sessionChanged)
  Q_PROPERTY(bool hasItems READ has_items NOTIFY changed)
  // The thread's items are being read from its file.
  Q_PROPERTY(bool itemsLoading READ items_loading NOTIFY changed)
  // The window the view is drawn in: a reply's deltas between two frames reach it once.
  Q_PROPERTY(QQuickWindow* frameWindow READ frame_window WRITE set_frame_window NOTIFY frameWindowChanged)
  Q_PROPERTY(int maxWidth READ max_width NOTIFY sessionChanged)
  Q_PROPERTY(bool foldTurns READ fold_turns NOTIFY transcriptSettingsChanged)
  Q_PROPERTY(bool showCosts READ show_costs NOTIFY transcriptSettingsChanged)
  Q_PROPERTY(int openPopover READ open_popover_code NOTIFY changed)
  // The view's actions (`Actions.table`): on its root item and on the content of a composer
  // popover (Escape closes it); the composer's input has its own (`composer.actions`).
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  Q_PROPERTY(QObject* popoverActions READ popover_actions CONSTANT)
  // The parts.
  Q_PROPERTY(qc::chat::ComposerModel* composer READ composer_object CONSTANT)
  Q_PROPERTY(qc::chat::CommandMenuModel* menu READ menu_object CONSTANT)
  Q_PROPERTY(qc::chat::PromptStash* stash READ stash_object CONSTANT)
  Q_PROPERTY(qc::chat::ControlsRowModel* controls READ controls_object CONSTANT)
  Q_PROPERTY(qc::chat::FooterModel* footer READ footer_object CONSTANT)
  Q_PROPERTY(qc::chat::UsageRowModel* usage READ usage_object CONSTANT)
  Q_PROPERTY(qc::chat::StatusLineModel* statusLine READ status_line_object CONSTANT)
  Q_PROPERTY(qc::chat::SetupPanelModel* setupPanel READ setup_panel_object CONSTANT)
  Q_PROPERTY(qc::chat::EnvironmentStripModel* strip READ strip_object CONSTANT)
  Q_PROPERTY(qc::chat::FindBarModel* find READ find_object CONSTANT)

 public:
  using SettingsReader = std::function<Settings()>;
  // Changes the settings (the workspace's writer by default; nothing is saved without one).
  using SettingsWriter = std::function<void(const std::function<void(Settings&)>&)>;

  explicit ChatView(QObject* parent = nullptr);
  ~ChatView() override;

  // ---- what the view is given ----
  void set_session(Session* session);
  Session* session() const { return session_; }
  // Follows the workspace's relay of the settings changes too, for the keys the view reads.
  void set_workspace(Workspace* workspace);
  void set_catalog(catalog::Catalog* catalog);
  // The app's usage bar state (the Codex reading) and its refresh; none shows Codex as checking.
  void set_usage_bar(usage::UsageBarService* usage_bar) { usage_.set_usage_bar(usage_bar); }
  Workspace* workspace() const { return workspace_; }
  catalog::Catalog* catalog() const { return catalog_; }
  // The settings it reads (the settings store by default).
  void set_settings_reader(SettingsReader reader);
  void set_settings_writer(SettingsWriter writer) { write_settings_ = std::move(writer); }
  Settings settings() const { return settings_(); }
  void write_settings(const std::function<void(Settings&)>& change) const { write_settings_(change); }
  // Reads every setting again: the styling switch, the chat width, the transcript's switches.
  Q_INVOKABLE void refresh();
  // Where the "@" listing and the git listings run; without jobs they run in place.
  void set_jobs(jobs::Jobs* jobs);
  jobs::Jobs* jobs() const { return jobs_; }
  void set_palette(const metal::Palette& palette);
  const metal::Palette& palette() const { return palette_.palette(); }
  // Follows a PaletteObject (the window's ActivePalette).
  void set_palette_object(QObject* o);
  // The key map the tooltips name shortcuts from: the one given, else the view's engine's.
  void set_key_map(const toolkit::KeyMap* keys) { key_map_ = keys; }
  const toolkit::KeyMap* key_map() const;
  // The changes panel that takes the transcript's place; Escape closes it before interrupting.
  void set_diff_panel(transcript::TurnDiffPanel* panel);

  // ---- the parts ----
  ComposerModel& composer() { return composer_; }
  const ComposerModel& composer() const { return composer_; }
  CommandMenuModel& menu() { return menu_; }
  const CommandMenuModel& menu() const { return menu_; }
  PromptStash& stash() { return stash_; }
  const PromptStash& stash() const { return stash_; }
  ControlsRowModel& controls() { return controls_; }
  const ControlsRowModel& controls() const { return controls_; }
  FooterModel& footer() { return footer_; }
  UsageRowModel& usage() { return usage_; }
  StatusLineModel& status_line() { return status_line_; }
  SetupPanelModel& setup_panel() { return setup_panel_; }
  EnvironmentStripModel& strip() { return strip_; }
  const EnvironmentStripModel& strip() const { return strip_; }
  FindBarModel& find() { return find_; }
  const FindBarModel& find() const { return find_; }

  // ---- what the parts read ----
  // The requests the composer answers, found once per change of the thread's items.
  ComposerFacts facts() const;
  std::optional<catalog::ModelEntry> model_entry() const;
  bool provider_enabled() const;
  bool has_items() const;
  bool items_loading() const;
  std::uint64_t now_ms() const;
  std::function<std::uint64_t()> wall_clock;  // milliseconds since the epoch
  // Tells every part, and the dock when the stash moved.
  void notify();

  // ---- actions and the popovers ----
  // Each handler answers false when it passes its action on.
  toolkit::ActionTable* actions() { return &actions_; }
  toolkit::ActionTable* popover_actions() { return &popover_actions_; }
  void toggle_popover(ComposerPopover code);
  void set_popover_open(ComposerPopover code, bool open);
  // Closes `code` when it is the open one, the keys back in the composer; no notification.
  bool close_popover(ComposerPopover code);
  Q_INVOKABLE void togglePopover(int code) { toggle_popover(static_cast<ComposerPopover>(code)); }
  Q_INVOKABLE void setPopoverOpen(int code, bool open) { set_popover_open(static_cast<ComposerPopover>(code), open); }
  std::optional<ComposerPopover> open_popover() const { return open_popover_; }
  int open_popover_code() const { return open_popover_ ? static_cast<int>(*open_popover_) : -1; }
  // Escape's cascade: find, the popover, the stash, the menu, the changes panel, then the turn.
  void interrupt_or_dismiss();

  // ---- the layout ----
  int max_width() const;
  // The transcript's fold_turns and show_costs.
  bool fold_turns() const;
  bool show_costs() const;

 signals:
  void changed();
  void sessionChanged();
  void focusComposer();
  // The model picker chose a model of another agent kind: the workspace starts a new thread.
  void switchProvider(const QString& instance, const QString& model);
  void followEnd();
  void transcriptSettingsChanged();
  void frameWindowChanged();
  // A new thread should implement this plan.
  void implementPlanRequested(const QString& plan);

 private:
  QObject* session_object() const;
  void set_session_object(QObject* o);
  QObject* workspace_object() const;
  void set_workspace_object(QObject* o);
  QObject* catalog_object() const;
  void set_catalog_object(QObject* o);
  transcript::TurnDiffPanel* diff_panel_object() const;
  QObject* palette_object() const;
  ComposerModel* composer_object() { return &composer_; }
  CommandMenuModel* menu_object() { return &menu_; }
  PromptStash* stash_object() { return &stash_; }
  ControlsRowModel* controls_object() { return &controls_; }
  FooterModel* footer_object() { return &footer_; }
  UsageRowModel* usage_object() { return &usage_; }
  StatusLineModel* status_line_object() { return &status_line_; }
  SetupPanelModel* setup_panel_object() { return &setup_panel_; }
  EnvironmentStripModel* strip_object() { return &strip_; }
  FindBarModel* find_object() { return &find_; }
  void on_palette_changed();
  void on_session_changed();
  // What follows from the session, read again.
  void follow_session();
  QQuickWindow* frame_window() const { return frame_window_; }
  void set_frame_window(QQuickWindow* window);
  // After a change of the settings keys it follows: re-reads what follows from them.
  void on_settings_changed(const QStringList& keys);
  void add_actions();

  QPointer<Session> session_;
  QPointer<QQuickWindow> frame_window_;
  mutable std::optional<ComposerFacts> facts_;
  mutable std::pair<const void*, std::size_t> facts_items_{};  // the list they were found in
  QPointer<Workspace> workspace_;
  QPointer<catalog::Catalog> catalog_;
  QPointer<transcript::TurnDiffPanel> diff_panel_;
  jobs::Jobs* jobs_ = nullptr;
  SettingsReader settings_;
  QMetaObject::Connection settings_changed_;
  SettingsWriter write_settings_;
  const toolkit::KeyMap* key_map_ = nullptr;
  metal::PaletteLink palette_{this, [this] { on_palette_changed(); }};
  std::optional<ComposerPopover> open_popover_;
  toolkit::ActionTable actions_;
  toolkit::ActionTable popover_actions_;

  // The parts, made after what they read.
  ComposerModel composer_{*this};
  CommandMenuModel menu_{*this};
  PromptStash stash_{*this};
  ControlsRowModel controls_{*this};
  FooterModel footer_{*this};
  UsageRowModel usage_{*this};
  StatusLineModel status_line_{*this};
  SetupPanelModel setup_panel_{*this};
  EnvironmentStripModel strip_{*this};
  FindBarModel find_{*this};

  QMetaObject::Connection session_conn_, loading_conn_, catalog_conn_;
  // Every second while the turn works or background tasks run, so times and spinners move.
  QTimer ticker_;
};

}  // namespace qc::chat
