#pragma once
// The chat view's composer: the document the user writes in and its cursor, the attachments,
// the placeholder and the typed answer of a question, the card's form (whole or collapsed), its
// own keys, and what a send does (answer, plan feedback, queue edit, delivery or the queue).
// A part of the ChatView, which it reads for the session and the settings.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/action_table.h"
#include "ui/chat/composer/history_recall.h"
#include "ui/chat/view/composer_rows.h"
#include "ui/chat/view/key_press.h"

class QQuickTextDocument;

namespace qc {
class Session;
namespace metal {
struct Palette;
}
}  // namespace qc

namespace qc::chat {

class ChatView;
class ComposerHighlighter;

class ComposerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(int cursorPosition READ cursor_position WRITE set_cursor_position NOTIFY changed)
  Q_PROPERTY(QString placeholder READ placeholder_text NOTIFY changed)
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
  Q_PROPERTY(bool approvalWaiting READ approval_waiting NOTIFY changed)
  Q_PROPERTY(bool questionPending READ question_pending NOTIFY changed)
  Q_PROPERTY(int minRows READ min_rows NOTIFY changed)
  Q_PROPERTY(int maxRows READ max_rows NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::AttachmentChip> attachmentRows READ attachment_rows NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::AttachmentChip> attachedImages READ attached_images NOTIFY changed)
  Q_PROPERTY(QList<qc::chat::AttachmentChip> attachedFiles READ attached_files NOTIFY changed)
  // On the composer's input: Escape's steps of its own (the stash panel, the completion menu),
  // then the view's.
  Q_PROPERTY(QObject* actions READ actions CONSTANT)

 public:
  explicit ComposerModel(ChatView& view);
  ~ComposerModel() override;

  // ---- the text ----
  QTextDocument* document() const { return doc_; }
  std::string text() const;
  void set_text(const std::string& text);  // the cursor goes to the end
  // Adds text at the end (after a line break when the composer's text does not end with one), as
  // one step the composer's undo takes back; the cursor goes to the end.
  void append(const std::string& text);
  // The text as the completion menu wrote it, the cursor at `cursor` (UTF-16).
  void replace_text(const std::string& text, int cursor);
  // The cursor as a byte offset of the composer's UTF-8 text.
  std::size_t cursor_bytes() const;
  int cursor_position() const { return cursor_; }
  void set_cursor_position(int position);
  // The editor of the QML TextArea takes the composer's place (its text carried over).
  Q_INVOKABLE void attachComposer(QQuickTextDocument* document);
  // The dock's buttons: a text for the composer.
  Q_INVOKABLE void setText(const QString& text) { set_text(text.toStdString()); }

  // ---- attachments ----
  const std::vector<std::filesystem::path>& attachments() const { return attachments_; }
  // Adds paths not yet attached, in order.
  void add_attachments(const std::vector<std::filesystem::path>& paths);
  Q_INVOKABLE void addAttachmentUrls(const QList<QUrl>& urls);
  Q_INVOKABLE void removeAttachment(int index);
  QList<AttachmentChip> attachment_rows() const;
  QList<AttachmentChip> attached_images() const;
  QList<AttachmentChip> attached_files() const;
  // The composer holds this draft, its cursor at the end.
  void set_draft(std::string text, std::vector<std::filesystem::path> attachments);
  // The draft went on to another thread: the composer and the attachments empty.
  void clear_draft();
  // Takes the draft the workspace carried to the view's thread, once.
  void adopt_carried_draft();

  // ---- the card's form ----
  QString placeholder_text() const { return QString::fromStdString(placeholder_); }
  const std::string& placeholder() const { return placeholder_; }
  bool approval_waiting() const;
  bool question_pending() const;
  bool collapsed() const;
  int min_rows() const;
  int max_rows() const { return collapsed() ? 1 : 9; }
  void set_scrolled_away(bool away);
  Q_INVOKABLE void setScrolledAway(bool away) { set_scrolled_away(away); }
  Q_INVOKABLE void expand();
  // The card is whole again; the caller tells the view.
  void unfold() { collapsed_ = false; }
  // The composer's right-click menu.
  Q_INVOKABLE QList<qc::chat::ContextMenuRow> contextMenu(bool editable, bool hasSelection) const;
  // Reads the placeholder and the question's typed answer again after a change of the thread.
  void refresh_placeholder();
  void set_rich(bool on);
  void set_palette(const metal::Palette& palette);

  // ---- keys ----
  toolkit::ActionTable* actions() { return &actions_; }
  // The composer's own key-down (keys the key map does not bind): true when the key was taken
  // (the editor does not get it).
  bool on_key_down(const KeyPress& key);
  Q_INVOKABLE bool keyPress(int key, int modifiers);
  bool recall_history(bool up);
  // 1 to 9 on an empty composer answers the waiting question with that option.
  bool answer_by_digit(const KeyPress& key);
  // Escape in the composer: the stash panel closes, else the completion menu; false when
  // neither is open (the view's own Escape steps follow).
  bool escape();

  // ---- sending ----
  void send(bool alternate);
  // The typed answer of the current question reaches the session.
  void answer_question();
  // Ctrl+Shift+Enter on an empty composer: the first queued message goes into the running turn.
  void steer_next_queued();
  void edit_queued_message(std::size_t index);
  Q_INVOKABLE void editQueued(int index) {
    if (index >= 0) edit_queued_message(static_cast<std::size_t>(index));
  }
  void cancel_queued_edit();
  std::optional<std::size_t> editing_queued() const { return editing_queued_; }
  // "Implement in a new thread": the plan at that item is denied here and a new thread in the
  // project is asked to implement it (the workspace starts it).
  void implement_plan_in_new_thread(std::size_t item);
  // The same for the plan approval the footer shows.
  void implement_waiting_plan();
  // The dock's plan card already answered its approval: only the new thread is left to start.
  Q_INVOKABLE void startPlanThread(const QString& plan);

  // The view's thread changed: a message it could not deliver comes back here.
  void follow_session(Session* session);
  // After a change of the session (another one, or its items).
  void on_session_changed();

 signals:
  void changed();
  void cursorRequested(int position);

 private:
  void on_change();
  void on_delivery_failed(const std::string& text, const std::vector<std::filesystem::path>& attachments);
  void install_highlighter();
  void set_text_silently(const std::string& text);
  bool enter_pressed(bool secondary, bool shift);
  bool busy() const;
  std::optional<std::string> project_branch_for_send() const;
  void add_actions();

  ChatView& view_;
  QTextDocument own_doc_;
  QPointer<QTextDocument> doc_;
  // Owned by the document it colours (a QML text field's outlives or dies before the view).
  QPointer<ComposerHighlighter> highlighter_;
  int cursor_ = 0;
  bool setting_text_ = false;
  QString seen_text_;  // the text at the last edit seen

  std::string placeholder_;
  std::vector<std::filesystem::path> attachments_;
  std::optional<std::size_t> editing_queued_;
  std::optional<std::pair<std::size_t, std::size_t>> question_draft_key_;
  HistoryRecall history_;
  bool collapsed_ = false;
  bool scrolled_away_ = false;
  QMetaObject::Connection failure_conn_;
  toolkit::ActionTable actions_;
};

}  // namespace qc::chat
