// The composer's document, its text and cursor, the attachments, the card's form, the
// placeholder and the typed answer of a question.
#include "ui/chat/view/composer_model.h"

#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>

#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/composer/composer_highlighter.h"
#include "ui/chat/composer/context_menu.h"
#include "ui/chat/view/chat_view.h"
#include "workspace/workspace.h"

namespace qc::chat {

namespace {
constexpr const char* kDefaultPlaceholder = "Ask anything, @tag files/folders, $use skills, or / for commands";

// Replaces the whole text through a cursor, as an edit: setPlainText moves the field's own
// cursor to the start without telling the field, whose caret then stayed drawn where the old
// text ended (over the placeholder once the text was sent). The history starts again, as with
// setPlainText.
void replace_all(QTextDocument& doc, const QString& text) {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  QTextCursor all(&doc);
  all.select(QTextCursor::Document);
  all.insertText(text, QTextCharFormat());
  doc.setUndoRedoEnabled(undo);
}
}  // namespace

ComposerModel::ComposerModel(ChatView& view) : view_(view), doc_(&own_doc_), placeholder_(kDefaultPlaceholder) {
  // A document reports its edits (and so is restyled) only once it has a layout.
  own_doc_.documentLayout();
  install_highlighter();
  add_actions();
  connect(&own_doc_, &QTextDocument::contentsChanged, this, &ComposerModel::on_change);
}

ComposerModel::~ComposerModel() {
  // The highlighter's last restyling is no edit for a view whose other parts are gone.
  disconnect(&own_doc_, nullptr, this, nullptr);
  if (doc_) disconnect(doc_, nullptr, this, nullptr);
  delete highlighter_.data();
  disconnect(failure_conn_);
}

// ---- the document ----

void ComposerModel::install_highlighter() {
  highlighter_ = new ComposerHighlighter(doc_, view_.palette());
  highlighter_->set_enabled(view_.settings().rich_composer);
}

void ComposerModel::set_rich(bool on) {
  if (highlighter_) highlighter_->set_enabled(on);
}

void ComposerModel::set_palette(const metal::Palette& palette) {
  if (highlighter_) highlighter_->set_palette(palette);
}

void ComposerModel::attachComposer(QQuickTextDocument* document) {
  if (!document || !document->textDocument() || document->textDocument() == doc_) return;
  const std::string carried = text();
  delete highlighter_.data();
  if (doc_ != &own_doc_ && doc_) disconnect(doc_, nullptr, this, nullptr);
  doc_ = document->textDocument();
  seen_text_ = doc_->toPlainText();
  connect(doc_, &QTextDocument::contentsChanged, this, &ComposerModel::on_change);
  // The field's view went first (the window closed): the composer keeps a document of its own,
  // emptied of the text it held before the field took it.
  connect(doc_, &QObject::destroyed, this, [this] {
    doc_ = &own_doc_;
    set_text_silently("");
    install_highlighter();
  });
  install_highlighter();
  if (!carried.empty()) set_text(carried);
}

std::string ComposerModel::text() const {
  if (!doc_) return {};
  QString t = doc_->toPlainText();
  t.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return t.toStdString();
}

void ComposerModel::set_text_silently(const std::string& text) {
  setting_text_ = true;
  replace_all(*doc_, QString::fromStdString(text));
  setting_text_ = false;
  seen_text_ = doc_->toPlainText();
}

void ComposerModel::set_text(const std::string& text) {
  if (!doc_) return;
  replace_all(*doc_, QString::fromStdString(text));
  cursor_ = doc_->characterCount() - 1;
  emit cursorRequested(cursor_);
  view_.notify();
}

void ComposerModel::append(const std::string& text) {
  if (!doc_ || text.empty()) return;
  const QString now = doc_->toPlainText();
  QTextCursor end(doc_);
  end.movePosition(QTextCursor::End);
  end.insertText((now.isEmpty() || now.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) +
                 QString::fromStdString(text));
  cursor_ = doc_->characterCount() - 1;
  emit cursorRequested(cursor_);
  view_.notify();
}

void ComposerModel::replace_text(const std::string& text, int cursor) {
  replace_all(*doc_, QString::fromStdString(text));
  cursor_ = cursor;
  emit cursorRequested(cursor_);
}

std::size_t ComposerModel::cursor_bytes() const {
  QString t = doc_->toPlainText();
  return static_cast<std::size_t>(t.left(std::clamp<int>(cursor_, 0, static_cast<int>(t.size()))).toUtf8().size());
}

void ComposerModel::set_cursor_position(int position) {
  if (cursor_ == position) return;
  cursor_ = position;
  view_.notify();
}

void ComposerModel::on_change() {
  if (setting_text_) return;
  // The document also reports a restyle (the highlighter's formats, a theme or the rich setting
  // switched): that is no edit, and the whole view would be read again for nothing.
  QString now = doc_->toPlainText();
  if (now == seen_text_) return;
  seen_text_ = std::move(now);
  // A changed text ends the menu's dismissal and starts its selection over.
  view_.menu().on_text_changed();
  view_.stash().close();
  answer_question();
  collapsed_ = false;
  view_.notify();
}

// ---- attachments and drafts ----

void ComposerModel::add_attachments(const std::vector<std::filesystem::path>& paths) {
  bool added = false;
  for (const auto& p : paths) {
    if (std::find(attachments_.begin(), attachments_.end(), p) != attachments_.end()) continue;
    attachments_.push_back(p);
    added = true;
  }
  if (added) view_.notify();
}

void ComposerModel::addAttachmentUrls(const QList<QUrl>& urls) {
  std::vector<std::filesystem::path> paths;
  for (const auto& u : urls)
    if (u.isLocalFile()) paths.emplace_back(u.toLocalFile().toStdString());
  add_attachments(paths);
}

void ComposerModel::removeAttachment(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= attachments_.size()) return;
  attachments_.erase(attachments_.begin() + index);
  view_.notify();
}

QList<AttachmentChip> ComposerModel::attachment_rows() const {
  QList<AttachmentChip> rows;
  if (view_.facts().question) return rows;  // the attachments stay, the chips hide
  for (std::size_t i = 0; i < attachments_.size(); ++i)
    rows.push_back(attachment_chip(attachments_[i], static_cast<int>(i)));
  return rows;
}

QList<AttachmentChip> ComposerModel::attached_images() const {
  QList<AttachmentChip> rows = attachment_rows();
  rows.removeIf([](const AttachmentChip& c) { return !c.image; });
  return rows;
}

QList<AttachmentChip> ComposerModel::attached_files() const {
  QList<AttachmentChip> rows = attachment_rows();
  rows.removeIf([](const AttachmentChip& c) { return c.image; });
  return rows;
}

void ComposerModel::set_draft(std::string text, std::vector<std::filesystem::path> attachments) {
  attachments_ = std::move(attachments);
  set_text(text);
}

void ComposerModel::clear_draft() {
  attachments_.clear();
  set_text("");
  view_.notify();
}

void ComposerModel::adopt_carried_draft() {
  Workspace* workspace = view_.workspace();
  Session* session = view_.session();
  if (!workspace || !session) return;
  auto draft = workspace->take_carried_draft(session->id);
  if (!draft) return;
  set_draft(std::move(draft->text), std::move(draft->attachments));
  view_.notify();
}

void ComposerModel::follow_session(Session* session) {
  disconnect(failure_conn_);
  if (session) failure_conn_ = connect(session, &Session::delivery_failed, this, &ComposerModel::on_delivery_failed);
}

void ComposerModel::on_delivery_failed(const std::string& text, const std::vector<std::filesystem::path>& attachments) {
  // The message is not lost: into the composer when it is empty, else into the stash.
  if (text::is_blank(this->text()) && attachments_.empty())
    set_draft(text, attachments);
  else
    view_.stash().keep(text, attachments);
  view_.notify();
}

// ---- the card's form ----

bool ComposerModel::approval_waiting() const { return view_.facts().approval_waiting(); }
bool ComposerModel::question_pending() const { return view_.facts().question.has_value(); }

bool ComposerModel::collapsed() const {
  // The dock is not drawn here yet; a pending request or a queue counts as its content.
  const Session* session = view_.session();
  const ComposerFacts f = view_.facts();
  const bool dock_shows = session && (!session->queue.empty() || f.approval || f.question);
  return view_.has_items() && collapsed_ && !dock_shows;
}

int ComposerModel::min_rows() const {
  if (collapsed()) return 1;
  return approval_waiting() ? 2 : 3;
}

void ComposerModel::set_scrolled_away(bool away) {
  const bool was_collapsed = collapsed_;
  if (away && !scrolled_away_ && text::is_blank(text()) && attachments_.empty() && view_.settings().collapse_composer)
    collapsed_ = true;
  scrolled_away_ = away;
  // Only the card's form shows it: an unchanged form reads nothing again.
  if (collapsed_ != was_collapsed) view_.notify();
}

void ComposerModel::expand() {
  const bool was_collapsed = collapsed_;
  collapsed_ = false;
  emit view_.focusComposer();
  if (was_collapsed) view_.notify();
}

QList<ContextMenuRow> ComposerModel::contextMenu(bool editable, bool has_selection) const {
  return context_menu_rows(markdown_context_menu(editable, has_selection));
}

// ---- the placeholder and the question's answer ----

void ComposerModel::on_session_changed() { refresh_placeholder(); }

void ComposerModel::refresh_placeholder() {
  const Session* session = view_.session();
  const ComposerFacts f = view_.facts();
  bool unanswered_question = false;
  if (session)
    for (std::size_t i : session->open_requests())
      if (i < session->items.size() && session->items[i].is<item::Question>()) unanswered_question = true;
  std::string chosen;
  if (f.approval_waiting())
    chosen = "Resolve this approval request to continue";
  else if (!f.question && unanswered_question)
    chosen = "Choose an option above";
  else if (f.question)
    chosen = "Type your own answer, or leave this blank to use the selected option";
  else if (f.approval && f.plan_approval)
    chosen = "Add feedback to refine the plan, or leave this blank to implement it";
  else if (!view_.provider_enabled())
    chosen = "Enable a provider in Settings to send a message";
  else
    chosen = kDefaultPlaceholder;
  placeholder_ = chosen;

  // The typed answer of the current question is mirrored in the composer.
  if (!f.question) {
    if (question_draft_key_) {
      question_draft_key_.reset();
      set_text("");
    }
    return;
  }
  const std::pair<std::size_t, std::size_t> key{*f.question, f.question_index};
  if (question_draft_key_ == key) return;
  question_draft_key_ = key;
  std::string typed;
  if (const auto* tool = session->items[*f.question].as<item::Tool>(); tool && tool->questions)
    if (f.question_index < tool->questions->typed.size()) typed = tool->questions->typed[f.question_index];
  set_text_silently(typed);
}

void ComposerModel::answer_question() {
  Session* session = view_.session();
  if (!session || !question_draft_key_) return;
  const ComposerFacts f = view_.facts();
  if (!f.question) return;
  const auto* tool = session->items[*f.question].as<item::Tool>();
  const std::string typed = text();
  if (tool && tool->questions && f.question_index < tool->questions->typed.size() &&
      tool->questions->typed[f.question_index] == typed)
    return;
  session->commands().type_question_answer(*f.question, typed);
}

}  // namespace qc::chat
