#pragma once
// The dock above the composer as the view sees it: the one request card that waits for the
// user (plan ready, approval, question, extension question), the task list, the notices, the
// queued messages and the stashed prompts, with what each of their buttons does. The facts are
// worked out when the session's items change (per batch), not per frame.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "ui/chat/dock/dock_facts.h"
#include "ui/chat/dock/dock_rows.h"
#include "ui/chat/dock/request_resolver.h"
#include "ui/chat/dock/stash_source.h"
#include "ui/metal/palette_link.h"

namespace qc {
class Session;
struct ItemChanges;
namespace toolkit {
class KeyMap;
}
}  // namespace qc

namespace qc::dock {

// One line: white space runs made single spaces, 90 characters and "…"; "(empty)", "(1 file)",
// "(2 files)" without text.
std::string stash_preview(const StashedPrompt& prompt);
// The text up to its first line break (a "\r" before it dropped).
std::string queued_first_line(std::string_view text);
// The drag card's text: the first line cut to 80 characters and "…".
std::string queued_ghost_text(std::string_view first_line);

class DockModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat pane")
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY sessionChanged)
  Q_PROPERTY(QString composerText READ composer_text WRITE set_composer_text NOTIFY composerTextChanged)
  // The chat view whose stash the dock shows (a StashSource); without one there is no stash.
  Q_PROPERTY(QObject* stashSource READ stash_source_object WRITE set_stash_source_object NOTIFY changed)
  Q_PROPERTY(QString currentBranch READ current_branch WRITE set_current_branch NOTIFY changed)
  // The palette the dock's colours come from (a PaletteObject, the window's ActivePalette).
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)
  Q_PROPERTY(QString card READ card NOTIFY changed)
  Q_PROPERTY(qc::dock::ApprovalCardView approval READ approval NOTIFY changed)
  Q_PROPERTY(qc::dock::QuestionCardView question READ question NOTIFY changed)
  Q_PROPERTY(qc::dock::ExtensionCardView extension READ extension NOTIFY changed)
  Q_PROPERTY(qc::dock::PlanCardView plan READ plan NOTIFY changed)
  Q_PROPERTY(qc::dock::TaskListView tasks READ tasks NOTIFY changed)
  Q_PROPERTY(QList<qc::dock::NoticeView> notices READ notices NOTIFY changed)
  // The first notice lies on its card; the others stack above it only while expanded, else a
  // peek strip says there are more.
  Q_PROPERTY(qc::dock::NoticeView frontNotice READ front_notice NOTIFY changed)
  Q_PROPERTY(QList<qc::dock::NoticeView> stackedNotices READ stacked_notices NOTIFY changed)
  Q_PROPERTY(bool noticePeek READ notice_peek NOTIFY changed)
  Q_PROPERTY(QList<qc::dock::QueuedView> queue READ queue NOTIFY changed)
  Q_PROPERTY(QList<qc::dock::StashedView> stash READ stash NOTIFY changed)
  Q_PROPERTY(bool showStashBadge READ show_stash_badge NOTIFY changed)
  // For 1.2 s after a prompt was stashed the badge stands out.
  Q_PROPERTY(bool stashFresh READ stash_fresh NOTIFY changed)
  Q_PROPERTY(QColor stashLabelColor READ stash_label_color NOTIFY changed)
  Q_PROPERTY(QColor stashCountColor READ stash_count_color NOTIFY changed)
  Q_PROPERTY(QString stashTooltip READ stash_tooltip NOTIFY changed)
  Q_PROPERTY(bool stashOpen READ stash_open NOTIFY changed)
  Q_PROPERTY(bool queueExpanded READ queue_expanded NOTIFY changed)
  Q_PROPERTY(bool noticesExpanded READ notices_expanded NOTIFY changed)
  Q_PROPERTY(bool tasksExpanded READ tasks_expanded NOTIFY changed)
  Q_PROPERTY(bool approvalInputOpen READ approval_input_open NOTIFY changed)
  Q_PROPERTY(int editingQueued READ editing_queued NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  // The empty stash panel's line, naming the stash key as bound.
  Q_PROPERTY(QString stashEmptyText READ stash_empty_text NOTIFY changed)

 public:
  explicit DockModel(QObject* parent = nullptr);
  ~DockModel() override;

  QObject* session_object() const;
  void set_session_object(QObject* session);
  void set_session(Session* session);
  QString composer_text() const { return composer_text_; }
  void set_composer_text(const QString& text);
  QString current_branch() const { return current_branch_; }
  void set_current_branch(const QString& branch);
  QObject* stash_source_object() const { return stash_owner_.data(); }
  void set_stash_source_object(QObject* source);

  QObject* palette_object() const;
  void set_palette_object(QObject* palette);
  void set_palette(const metal::Palette& palette);
  // The key map the texts name shortcuts from: the one given, else the engine's of a dock made
  // in QML.
  void set_key_map(const toolkit::KeyMap* keys);
  const toolkit::KeyMap* key_map() const;

  QString card() const;
  ApprovalCardView approval() const;
  QuestionCardView question() const;
  ExtensionCardView extension() const;
  PlanCardView plan() const;
  TaskListView tasks() const;
  QList<NoticeView> notices() const;
  NoticeView front_notice() const;
  QList<NoticeView> stacked_notices() const;
  bool notice_peek() const { return !notices_expanded_ && notices_.size() > 1; }
  QList<QueuedView> queue() const;
  QList<StashedView> stash() const;
  bool show_stash_badge() const;
  bool stash_fresh() const;
  QColor stash_label_color() const;
  QColor stash_count_color() const;
  QString stash_tooltip() const;
  bool stash_open() const { return stash_.open; }
  bool queue_expanded() const { return queue_expanded_; }
  bool notices_expanded() const { return notices_expanded_; }
  bool tasks_expanded() const { return tasks_expanded_; }
  bool approval_input_open() const { return approval_input_open_; }
  int editing_queued() const { return editing_queued_ ? static_cast<int>(*editing_queued_) : -1; }
  bool empty() const;
  QString stash_empty_text() const;

  const DockFacts& facts() const { return facts_; }
  RequestResolver* resolver() const { return resolver_.get(); }

  // The approval card.
  Q_INVOKABLE void approve();
  Q_INVOKABLE void decline();
  Q_INVOKABLE void alwaysAllow();
  Q_INVOKABLE void cancelRequest();  // declines and stops the turn
  Q_INVOKABLE void toggleApprovalInput();
  // The question card: a click on option `option`, or the digit key 1 to 9.
  Q_INVOKABLE void chooseOption(int option);
  Q_INVOKABLE bool answerDigit(int digit);
  Q_INVOKABLE void dismissQuestion();
  Q_INVOKABLE void toggleQuestionFold();
  Q_INVOKABLE void chooseExtensionOption(int option);
  // The plan-ready card: refine with the composer's text, implement it here, or in a new thread.
  Q_INVOKABLE bool refinePlan();
  Q_INVOKABLE void implementPlan();
  Q_INVOKABLE void implementPlanInNewThread();
  // The queue.
  Q_INVOKABLE void toggleQueue();
  Q_INVOKABLE void editQueued(int index);
  Q_INVOKABLE void cancelQueuedEdit();
  Q_INVOKABLE void steerQueued(int index);
  Q_INVOKABLE void removeQueued(int index);
  Q_INVOKABLE void moveQueued(int from, int to);
  Q_INVOKABLE QString queuedGhostText(int index) const;
  // Notices and tasks.
  Q_INVOKABLE void toggleNotices();
  Q_INVOKABLE void toggleTasks();
  Q_INVOKABLE void stopBackgroundTasks();
  Q_INVOKABLE void scheduleResume();
  Q_INVOKABLE void cancelResume();
  Q_INVOKABLE void dismissBranchChange();
  // The stash.
  Q_INVOKABLE void toggleStash();
  Q_INVOKABLE void restoreStashed(int index);
  Q_INVOKABLE void deleteStashed(int index);

 signals:
  void sessionChanged();
  void composerTextChanged();
  void changed();
  // For the composer: the text it should now hold (refine took it; an edit loads a queued message).
  void composerTextRequested(const QString& text);
  void editQueuedRequested(int index, const QString& text, const QStringList& attachments);
  // For the workspace: start a new thread with this plan.
  void implementPlanRequested(const QString& plan);
  void restoreBranchRequested(const QString& branch);

 private:
  void recompute(bool requests);
  void on_items_updated(const ItemChanges& changes);
  void on_stash_changed();
  const item::Tool* tool_at(std::optional<std::size_t> index) const;

  QPointer<Session> session_;
  metal::PaletteLink palette_{this, [this] { emit changed(); }};
  std::unique_ptr<RequestResolver> resolver_;
  DockFacts facts_;
  std::vector<Todo> todos_;
  std::vector<DockNotice> notices_;
  QPointer<QObject> stash_owner_;
  StashSource* stash_source_ = nullptr;  // stash_owner_ as its interface
  QMetaObject::Connection stash_conn_;
  StashState stash_;  // the owner's, as last announced
  const toolkit::KeyMap* key_map_ = nullptr;
  QString composer_text_, current_branch_;
  std::optional<std::size_t> editing_queued_;
  std::optional<std::pair<std::size_t, std::size_t>> folded_question_;
  bool queue_expanded_ = true, notices_expanded_ = false, tasks_expanded_ = false;
  bool approval_input_open_ = false;
  QTimer stash_fresh_timer_;
};

}  // namespace qc::dock
