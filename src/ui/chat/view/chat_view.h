#pragma once
// The chat pane of one thread: the composer and what is being composed, the open popover, the
// completion menu, the stash, the find bar and the controls under the card. It reads its
// thread's Session on every change and hands it the user's messages and choices. QML lays it
// out (ChatView.qml); every decision is a method here that tests call without a window.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/plan_limits.h"
#include "session/session.h"
#include "store/settings.h"
#include "toolkit/action_table.h"
#include "ui/chat/composer/composer_facts.h"
#include "ui/chat/composer/controls_row.h"
#include "ui/chat/composer/history_recall.h"
#include "ui/chat/composer/triggers.h"
#include "ui/chat/dock/stash_source.h"
#include "ui/chat/view/branch_picker.h"
#include "ui/chat/view/composer_rows.h"
#include "ui/chat/view/panel_rows.h"
#include "ui/chat/view/strip_labels.h"
#include "ui/chat/view/strip_menus.h"
#include "ui/chat/view/strip_rows.h"
#include "ui/metal/palette_link.h"
#include "workspace/workspace.h"

namespace qc {
class Session;
class Workspace;
namespace usage {
class UsageBarService;
}
namespace catalog {
class Catalog;
}
namespace jobs {
class Jobs;
}
namespace pickers {
class ModelPicker;
class AccessPicker;
class ReasoningPicker;
}  // namespace pickers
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
Q_MOC_INCLUDE("ui/pickers/access_picker.h")
Q_MOC_INCLUDE("ui/pickers/model_picker.h")

namespace qc::chat {

class ComposerHighlighter;

// The composer's popovers; at most one is open per view.
enum class ComposerPopover : int { Model = 0, Traits, Access, Overflow, Environment, Workspace, Branch, Usage };
const char* popover_element_id(ComposerPopover p);

struct StashedPrompt {
  std::string text;  // as typed
  std::vector<std::filesystem::path> attachments;
  std::chrono::system_clock::time_point created;
};

struct FindState {
  std::string query;
  std::vector<std::size_t> matches;  // item indices, ascending
  std::size_t current = 0;
};

// A key as the composer reports it (Qt key codes and modifiers).
struct KeyPress {
  int key = 0;
  bool ctrl = false, alt = false, shift = false, super = false;
};

class ChatView : public QObject, public dock::StashSource {
  Q_OBJECT
  Q_INTERFACES(qc::dock::StashSource)
  QML_NAMED_ELEMENT(ChatViewModel)
  QML_UNCREATABLE("made by the chat pane")
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY sessionChanged)
  Q_PROPERTY(QObject* workspace READ workspace_object WRITE set_workspace_object NOTIFY sessionChanged)
  Q_PROPERTY(QObject* catalog READ catalog_object WRITE set_catalog_object NOTIFY sessionChanged)
  Q_PROPERTY(qc::pickers::ModelPicker* modelPicker READ model_picker_object NOTIFY sessionChanged)
  Q_PROPERTY(qc::pickers::AccessPicker* accessPicker READ access_picker_object NOTIFY sessionChanged)
  Q_PROPERTY(qc::pickers::ReasoningPicker* reasoningPicker READ reasoning_picker_object NOTIFY sessionChanged)
  Q_PROPERTY(int cursorPosition READ cursor_position WRITE set_cursor_position NOTIFY changed)
  Q_PROPERTY(QString placeholder READ placeholder_text NOTIFY changed)
  Q_PROPERTY(bool hasItems READ has_items NOTIFY changed)
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
  Q_PROPERTY(bool approvalWaiting READ approval_waiting NOTIFY changed)
  Q_PROPERTY(bool questionPending READ question_pending NOTIFY changed)
  Q_PROPERTY(int minRows READ min_rows NOTIFY changed)
  Q_PROPERTY(int maxRows READ max_rows NOTIFY changed)
  Q_PROPERTY(int maxWidth READ max_width NOTIFY sessionChanged)
  Q_PROPERTY(bool foldTurns READ fold_turns NOTIFY transcriptSettingsChanged)
  Q_PROPERTY(bool showCosts READ show_costs NOTIFY transcriptSettingsChanged)
  Q_PROPERTY(int openPopover READ open_popover_code NOTIFY changed)
  Q_PROPERTY(qreal controlsWidth READ controls_width WRITE set_controls_width NOTIFY changed)
  Q_PROPERTY(qc::chat::ComposerControls controls READ controls NOTIFY changed)
  Q_PROPERTY(qc::chat::ComposerFooter footer READ footer NOTIFY changed)
  Q_PROPERTY(qc::chat::UsageLine usage READ usage NOTIFY changed)
  Q_PROPERTY(qc::chat::UsagePanel usagePanel READ usage_panel NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::EnvironmentChoice> environmentRows READ environment_choices NOTIFY changed)
  Q_PROPERTY(qc::chat::WorkspaceMenu workspaceMenu READ workspace_menu NOTIFY changed)
  Q_PROPERTY(qc::chat::StatusLine statusLine READ status_line NOTIFY changed)
  Q_PROPERTY(qc::chat::SetupPanelView setupPanel READ setup_panel_view NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::AttachmentChip> attachmentRows READ attachment_rows NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::AttachmentChip> attachedImages READ attached_images NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::AttachmentChip> attachedFiles READ attached_files NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::CommandMenuRow> menuRows READ menu_rows NOTIFY changed)
  Q_PROPERTY(int menuSelection READ menu_selection NOTIFY changed)
  Q_PROPERTY(QString menuEmptyText READ menu_empty_text NOTIFY changed)
  Q_PROPERTY(qc::chat::StripView strip READ strip NOTIFY changed)
  Q_PROPERTY(qc::chat::BranchPicker* branchPicker READ branch_picker_object CONSTANT)
  Q_PROPERTY(QList<qc::chat::OverflowRow> overflowRows READ overflow_rows NOTIFY changed)
  Q_PROPERTY(bool findOpen READ find_open NOTIFY changed)
  Q_PROPERTY(QString findStatus READ find_status NOTIFY changed)
  Q_PROPERTY(bool stashOpen READ stash_open NOTIFY changed)
  Q_PROPERTY(int stashCount READ stash_count NOTIFY changed)
  Q_PROPERTY(qc::transcript::TurnDiffPanel* diffPanel READ diff_panel_object NOTIFY sessionChanged)
  // The palette the view's colours come from (a PaletteObject, the window's ActivePalette).
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY sessionChanged)
  // The view's actions (`Actions.table`): on its root item, on the composer's input (Escape's
  // steps of its own, then the view's) and on the content of a composer popover (Escape closes it).
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  Q_PROPERTY(QObject* composerActions READ composer_actions CONSTANT)
  Q_PROPERTY(QObject* popoverActions READ popover_actions CONSTANT)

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
  void set_usage_bar(usage::UsageBarService* usage_bar);
  Workspace* workspace() const { return workspace_; }
  catalog::Catalog* catalog() const { return catalog_; }
  // The settings it reads (the settings store by default).
  void set_settings_reader(SettingsReader reader);
  void set_settings_writer(SettingsWriter writer) { write_settings_ = std::move(writer); }
  // Reads every setting again: the styling switch, the chat width, the transcript's switches.
  Q_INVOKABLE void refresh();
  // Where the "@" listing runs; without jobs it runs in place.
  void set_jobs(jobs::Jobs* jobs) {
    jobs_ = jobs;
    branch_picker_.set_jobs(jobs);
  }
  void set_palette(const metal::Palette& palette);
  const metal::Palette& palette() const { return palette_.palette(); }
  // The key map the tooltips name shortcuts from: the one given, else the view's engine's.
  void set_key_map(const toolkit::KeyMap* keys) { key_map_ = keys; }
  const toolkit::KeyMap* key_map() const;

  // ---- the composer ----
  QTextDocument* composer() const { return doc_; }
  std::string composer_text() const;
  void set_composer_text(const std::string& text);  // the cursor goes to the end
  // Adds text at the end (after a line break when the composer's text does not end with one), as
  // one step the composer's undo takes back; the cursor goes to the end.
  void append_to_composer(const std::string& text);
  // The cursor as a byte offset of the composer's UTF-8 text.
  std::size_t cursor_bytes() const;
  int cursor_position() const { return cursor_; }
  void set_cursor_position(int position);
  // The editor of the QML TextArea takes the composer's place (its text carried over).
  Q_INVOKABLE void attachComposer(QQuickTextDocument* document);
  const std::vector<std::filesystem::path>& attachments() const { return attachments_; }
  // Adds paths not yet attached, in order.
  void add_attachments(const std::vector<std::filesystem::path>& paths);
  Q_INVOKABLE void addAttachmentUrls(const QList<QUrl>& urls);
  Q_INVOKABLE void removeAttachment(int index);
  // The attach button: a file dialog (the window's) hands its choice to addAttachmentUrls.
  Q_INVOKABLE void pickAttachments() { emit attachmentsRequested(); }
  // The draft went on to another thread: the composer and the attachments empty.
  void clear_draft();
  // Takes the draft the workspace carried to this view's thread, once.
  void adopt_carried_draft();

  // ---- actions, keys and triggers ----
  // Each handler answers false when it passes its action on.
  toolkit::ActionTable* actions() { return &actions_; }
  toolkit::ActionTable* composer_actions() { return &composer_actions_; }
  toolkit::ActionTable* popover_actions() { return &popover_actions_; }
  // The composer's own key-down (keys the key map does not bind): true when the key was taken
  // (the editor does not get it).
  bool on_key_down(const KeyPress& key);
  Q_INVOKABLE bool keyPress(int key, int modifiers);
  std::optional<Trigger> active_trigger() const;
  void accept_candidate(const Trigger& trigger, const TriggerCandidate& candidate);
  Q_INVOKABLE void acceptMenuRow(int index);
  bool recall_history(bool up);
  // 1 to 9 on an empty composer answers the waiting question with that option.
  bool answer_by_digit(const KeyPress& key);
  void interrupt_or_dismiss();
  // Escape in the composer: the stash panel closes, else the completion menu; false when
  // neither is open (the view's own Escape steps follow).
  bool composer_escape();
  void toggle_popover(ComposerPopover code);
  void set_popover_open(ComposerPopover code, bool open);
  Q_INVOKABLE void togglePopover(int code) { toggle_popover(static_cast<ComposerPopover>(code)); }
  Q_INVOKABLE void setPopoverOpen(int code, bool open) { set_popover_open(static_cast<ComposerPopover>(code), open); }
  std::optional<ComposerPopover> open_popover() const { return open_popover_; }
  const std::optional<std::string>& dismissed_trigger() const { return dismissed_trigger_; }

  // ---- sending ----
  void send_composer(bool alternate);
  Q_INVOKABLE void send(bool alternate) { send_composer(alternate); }
  Q_INVOKABLE void stop();
  // The footer's question buttons of a multi-question prompt.
  Q_INVOKABLE void previousQuestion();
  Q_INVOKABLE void advanceQuestion();
  // The footer's "Implement in a new thread": the plan at that item is denied here and a new
  // thread in the project is asked to implement it (the workspace starts it).
  void implement_plan_in_new_thread(std::size_t item);
  // The same for the plan approval the footer shows.
  Q_INVOKABLE void implementPlanInNewThread();
  // The dock's plan card already answered its approval: only the new thread is left to start.
  Q_INVOKABLE void startPlanThread(const QString& plan);
  void edit_queued_message(std::size_t index);
  // The dock's buttons: a text for the composer, a queued message to edit.
  Q_INVOKABLE void setComposerText(const QString& text) { set_composer_text(text.toStdString()); }
  Q_INVOKABLE void editQueued(int index) {
    if (index >= 0) edit_queued_message(static_cast<std::size_t>(index));
  }
  void cancel_queued_edit();
  std::optional<std::size_t> editing_queued() const { return editing_queued_; }
  void stash_composer();
  void restore_stashed_prompt(std::size_t index) override;
  void delete_stashed_prompt(std::size_t index) override;
  const std::vector<StashedPrompt>& stash() const { return stash_; }
  std::size_t stash_selection() const { return stash_selection_; }
  bool stash_open() const { return stash_open_; }
  int stash_count() const { return static_cast<int>(stash_.size()); }
  // The dock draws this stash (there is no other).
  dock::StashState stash_state() const override;
  void toggle_stash_panel() override;
  QMetaObject::Connection on_stash_changed(QObject* context, std::function<void()> fn) override;
  // Ctrl+Shift+Enter on an empty composer: the first queued message goes into the running turn.
  void steer_next_queued();

  // ---- plan and access ----
  void toggle_plan_mode();
  Q_INVOKABLE void togglePlan() { toggle_plan_mode(); }
  // The overflow's rows: "mode-chat", "mode-plan", "overflow-access-{mode}".
  Q_INVOKABLE void chooseOverflowRow(const QString& id);

  // ---- the environment strip ----
  bool strip_available() const;
  StripFacts strip_facts() const;
  StripView strip() const;
  // A strip control's click (its popover's code): it opens the popover only while the control
  // is a choice; afterwards it just says what it is.
  Q_INVOKABLE void stripButtonClicked(int code);
  BranchPicker& branch_picker() { return branch_picker_; }
  void on_branch_picked(const BranchRef& ref);
  // The strip's pull-request badge: its web address in the browser (http and https only).
  Q_INVOKABLE bool openPullRequest();
  std::function<bool(const QUrl&)> open_url;
  // "workspace-local", "workspace-worktree" or "workspace-previous".
  Q_INVOKABLE void chooseWorkspaceRow(const QString& id);
  // The environment popover: this device, then the linked machines.
  std::vector<EnvironmentRow> environment_rows() const;
  QList<EnvironmentChoice> environment_choices() const;
  Q_INVOKABLE void chooseEnvironmentRow(int index);
  WorkspaceMenu workspace_menu() const;
  std::optional<Worktree> previous_worktree_candidate() const;
  // Ctrl+Shift+L: the project's previous worktree, in a thread without messages.
  void use_previous_worktree();

  // ---- the usage popover and the context card ----
  UsagePanel usage_panel() const;
  // The rows of the usage bar's source for this thread's provider instance.
  catalog::PlanLimitRows plan_limit_rows(UsageBar source) const;
  // "usage-source-Claude", "usage-source-Codex" or "usage-bar-hide".
  Q_INVOKABLE void chooseUsageRow(const QString& id);
  // The context card's button: "/compact" goes out like a typed message.
  Q_INVOKABLE void compactContext();

  // ---- find ----
  void open_find();
  Q_INVOKABLE void openFind() { open_find(); }
  Q_INVOKABLE void setFindQuery(const QString& query);
  Q_INVOKABLE void jumpToMatch(bool forward);
  bool find_open() const { return find_.has_value(); }
  const std::optional<FindState>& find() const { return find_; }
  QString find_status() const;

  // ---- status line ----
  Q_INVOKABLE void statusLineAction();

  // ---- the worktree setup panel ----
  SetupPanelView setup_panel_view() const;
  // "setup-details", "setup-local", "setup-cancel".
  Q_INVOKABLE void setupButton(const QString& id);

  // ---- what QML draws ----
  QString placeholder_text() const { return QString::fromStdString(placeholder_); }
  const std::string& placeholder() const { return placeholder_; }
  bool has_items() const;
  bool collapsed() const;
  bool approval_waiting() const;
  bool question_pending() const;
  int min_rows() const;
  int max_rows() const { return collapsed() ? 1 : 9; }
  int max_width() const;
  // The transcript's fold_turns and show_costs.
  bool fold_turns() const;
  bool show_costs() const;
  int open_popover_code() const { return open_popover_ ? static_cast<int>(*open_popover_) : -1; }
  qreal controls_width() const { return controls_width_; }
  void set_controls_width(qreal width);
  ComposerControls controls() const;
  ControlsFit controls_fit() const;
  ComposerFooter footer() const;
  UsageLine usage() const;
  StatusLine status_line() const;
  QList<AttachmentChip> attachment_rows() const;
  QList<AttachmentChip> attached_images() const;
  QList<AttachmentChip> attached_files() const;
  QList<CommandMenuRow> menu_rows() const;
  int menu_selection() const { return static_cast<int>(menu_selection_); }
  // The completion menu's line while a trigger has no candidates; empty otherwise.
  QString menu_empty_text() const;
  QList<OverflowRow> overflow_rows() const;
  void set_scrolled_away(bool away);
  Q_INVOKABLE void setScrolledAway(bool away) { set_scrolled_away(away); }
  Q_INVOKABLE void expandComposer();
  // The composer's right-click menu.
  Q_INVOKABLE QList<qc::chat::ContextMenuRow> contextMenu(bool editable, bool hasSelection) const;

  // The changes panel that takes the transcript's place; Escape closes it before interrupting.
  void set_diff_panel(transcript::TurnDiffPanel* panel);

  // ---- for tests and the workspace ----
  void refresh_placeholder();
  void set_mention_files(std::string root, std::vector<std::string> files);
  std::uint64_t now_ms() const;
  std::function<std::uint64_t()> wall_clock;  // milliseconds since the epoch

 signals:
  void changed();
  void sessionChanged();
  void focusComposer();
  void cursorRequested(int position);
  void openProviderSettings();
  void openModelPicker();
  // The model picker chose a model of another agent kind: the workspace starts a new thread.
  void switchProvider(const QString& instance, const QString& model);
  void scrollToItem(int index);
  void followEnd();
  void transcriptSettingsChanged();
  void attachmentsRequested();
  void stashChanged();
  // A new thread should implement this plan.
  void implementPlanRequested(const QString& plan);

 private:
  QObject* session_object() const;
  void set_session_object(QObject* o);
  QObject* workspace_object() const;
  void set_workspace_object(QObject* o);
  QObject* catalog_object() const;
  void set_catalog_object(QObject* o);
  pickers::ModelPicker* model_picker_object() const;
  pickers::AccessPicker* access_picker_object() const;
  pickers::ReasoningPicker* reasoning_picker_object() const;
  BranchPicker* branch_picker_object() { return &branch_picker_; }
  transcript::TurnDiffPanel* diff_panel_object() const;
  QObject* palette_object() const;
  void set_palette_object(QObject* o);
  void on_palette_changed();

  void on_composer_change();
  void on_session_changed();
  // After a change of the settings keys it follows: re-reads what follows from them.
  void on_settings_changed(const QStringList& keys);
  void on_delivery_failed(const std::string& text, const std::vector<std::filesystem::path>& attachments);
  void ensure_mention_index();
  void rebuild_pickers();
  void install_highlighter();
  void answer_question_from_composer();
  void update_find_matches();
  void add_actions();
  bool enter_pressed(bool secondary, bool shift);
  bool busy() const;
  ComposerFacts facts() const;
  std::optional<catalog::ModelEntry> model_entry() const;
  bool provider_enabled() const;
  std::vector<CommandEntry> commands() const;
  std::optional<std::string> project_branch_for_send() const;
  void set_text_silently(const std::string& text);
  void notify();
  const ProjectEntry* project_entry(const WorkspaceProjects& projects) const;
  // The menu's row and Ctrl+Shift+L: the previous worktree in place of a plan or another worktree.
  bool adopt_previous_worktree();

  QPointer<Session> session_;
  // The requests the composer answers, found once per session change: the getters QML binds
  // each ask for them, and finding them walks every item of the thread.
  mutable std::optional<ComposerFacts> facts_;
  mutable std::pair<const void*, std::size_t> facts_items_{};  // the list they were found in
  QPointer<Workspace> workspace_;
  QPointer<catalog::Catalog> catalog_;
  QPointer<usage::UsageBarService> usage_bar_;
  QMetaObject::Connection usage_bar_conn_;
  QPointer<transcript::TurnDiffPanel> diff_panel_;
  jobs::Jobs* jobs_ = nullptr;
  SettingsReader settings_;
  QMetaObject::Connection settings_changed_;
  SettingsWriter write_settings_;
  metal::PaletteLink palette_{this, [this] { on_palette_changed(); }};

  QTextDocument own_doc_;
  QPointer<QTextDocument> doc_;
  // Owned by the document it colours (a QML text field's outlives or dies before the view).
  QPointer<ComposerHighlighter> highlighter_;
  int cursor_ = 0;
  bool setting_text_ = false;

  std::string placeholder_;
  std::vector<std::filesystem::path> attachments_;
  std::optional<std::size_t> editing_queued_;
  std::optional<std::pair<std::size_t, std::size_t>> question_draft_key_;
  HistoryRecall history_;
  std::optional<std::string> dismissed_trigger_;
  std::size_t menu_selection_ = 0;
  struct MentionIndex {
    std::string root;
    std::vector<std::string> files;
  };
  std::optional<MentionIndex> mention_index_;
  std::uint64_t mention_generation_ = 0;
  bool composer_collapsed_ = false;
  bool scrolled_away_ = false;

  std::vector<StashedPrompt> stash_;
  bool stash_open_ = false;
  std::size_t stash_selection_ = 0;
  std::optional<std::chrono::steady_clock::time_point> stashed_at_;
  // What the dock last heard of the stash: entry times, open, selection, the latest Ctrl+S.
  std::tuple<std::vector<std::chrono::system_clock::time_point>, bool, std::size_t,
             std::optional<std::chrono::steady_clock::time_point>>
      stash_announced_;

  std::optional<FindState> find_;
  std::optional<ComposerPopover> open_popover_;
  qreal controls_width_ = 0;
  bool card_detail_open_ = false;

  toolkit::ActionTable actions_;
  toolkit::ActionTable composer_actions_;
  toolkit::ActionTable popover_actions_;
  const toolkit::KeyMap* key_map_ = nullptr;

  BranchPicker branch_picker_;
  std::unique_ptr<pickers::ModelPicker> model_picker_;
  std::unique_ptr<pickers::AccessPicker> access_picker_;
  std::unique_ptr<pickers::ReasoningPicker> reasoning_picker_;
  QMetaObject::Connection session_conn_, failure_conn_, catalog_conn_;
  // Every second while the turn works or background tasks run, so times and spinners move.
  QTimer ticker_;
};

}  // namespace qc::chat
