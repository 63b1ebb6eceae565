// The chat view's construction, its composer document, the placeholder and answer draft, and
// what it follows of the session.
#include "ui/chat/view/chat_view.h"
#include "usage/usage_bar_service.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "store/settings_store.h"
#include "text/white_space.h"
#include "ui/chat/composer/composer_highlighter.h"
#include "ui/chat/view/mention_index.h"
#include "ui/metal/theme.h"
#include "ui/pickers/access_picker.h"
#include "ui/pickers/model_picker.h"
#include "workspace/workspace.h"

namespace qc::chat {

namespace {
constexpr const char* kDefaultPlaceholder = "Ask anything, @tag files/folders, $use skills, or / for commands";
}

const char* popover_element_id(ComposerPopover p) {
  switch (p) {
    case ComposerPopover::Model: return "model-popover";
    case ComposerPopover::Traits: return "traits-popover";
    case ComposerPopover::Access: return "access-popover";
    case ComposerPopover::Overflow: return "overflow-popover";
    case ComposerPopover::Environment: return "environment-popover";
    case ComposerPopover::Workspace: return "workspace-popover";
    case ComposerPopover::Branch: return "branch-popover";
    case ComposerPopover::Usage: return "usage-popover";
  }
  return "";
}

ChatView::ChatView(QObject* parent) : QObject(parent), doc_(&own_doc_), placeholder_(kDefaultPlaceholder) {
  settings_ = [] { return settings_store::snapshot(); };
  // Through the workspace's writer, the app's settings service: the other views hear of the
  // change and the file is written off the UI thread.
  write_settings_ = [this](const std::function<void(Settings&)>& change) {
    if (workspace_ && workspace_->services().change_settings) workspace_->services().change_settings(change);
  };
  wall_clock = [] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
  };
  // A document reports its edits (and so is restyled) only once it has a layout.
  own_doc_.documentLayout();
  install_highlighter();
  add_actions();
  connect(&own_doc_, &QTextDocument::contentsChanged, this, &ChatView::on_composer_change);
  connect(&branch_picker_, &BranchPicker::picked, this, &ChatView::on_branch_picked);
  ticker_.setInterval(1000);
  connect(&ticker_, &QTimer::timeout, this, [this] {
    if (session_ && (session_->status == SessionStatus::Working || !session_->background_tasks.empty())) notify();
  });
  ticker_.start();
  connect(&branch_picker_, &BranchPicker::createRequested, this, [this](const QString& name) {
    set_popover_open(ComposerPopover::Branch, false);
    if (session_ && workspace_) workspace_->switch_ref(session_->cwd, name.toStdString(), true);
  });
  connect(&branch_picker_, &BranchPicker::fromOriginChanged, this, [this](bool on) {
    if (session_) session_->commands().set_worktree_from_origin(on);
  });
}

void ChatView::notify() {
  // The dock redraws the stash only when it changed, not on every keystroke.
  std::vector<std::chrono::system_clock::time_point> times;
  times.reserve(stash_.size());
  for (const auto& p : stash_) times.push_back(p.created);
  auto now = std::make_tuple(std::move(times), stash_open_, stash_selection_, stashed_at_);
  const bool stash_moved = now != stash_announced_;
  if (stash_moved) stash_announced_ = std::move(now);
  emit changed();
  if (stash_moved) emit stashChanged();
}

ChatView::~ChatView() {
  delete highlighter_.data();
  disconnect(session_conn_);
  disconnect(failure_conn_);
  disconnect(catalog_conn_);
}

// ---- what the view is given ----

QObject* ChatView::session_object() const { return session_.data(); }
void ChatView::set_session_object(QObject* o) { set_session(qobject_cast<Session*>(o)); }
QObject* ChatView::workspace_object() const { return workspace_.data(); }
void ChatView::set_workspace(Workspace* workspace) {
  disconnect(settings_changed_);
  workspace_ = workspace;
  if (workspace_)
    settings_changed_ = workspace_->follow_settings(
        this,
        {"rich_composer", "chat_width", "collapse_composer", "plan_mode", "context_meter", "usage_bar", "slash_skills",
         "follow_up", "send_shortcut", "composer_context", "fold_turns", "show_costs"},
        [this](const QStringList& keys) { on_settings_changed(keys); });
}
void ChatView::set_workspace_object(QObject* o) {
  set_workspace(qobject_cast<Workspace*>(o));
  adopt_carried_draft();
  emit sessionChanged();
  notify();
}
QObject* ChatView::catalog_object() const { return catalog_.data(); }
void ChatView::set_catalog_object(QObject* o) { set_catalog(qobject_cast<catalog::Catalog*>(o)); }
pickers::ModelPicker* ChatView::model_picker_object() const { return model_picker_.get(); }
pickers::AccessPicker* ChatView::access_picker_object() const { return access_picker_.get(); }
pickers::ReasoningPicker* ChatView::reasoning_picker_object() const { return reasoning_picker_.get(); }

void ChatView::set_session(Session* session) {
  // A view made in QML works with its engine's jobs (git listings, the "@" index).
  if (!jobs_)
    if (QQmlEngine* engine = qmlEngine(this)) jobs_ = metal::jobs_of(engine);
  if (session_ == session) return;
  disconnect(session_conn_);
  disconnect(failure_conn_);
  session_ = session;
  facts_.reset();
  if (session_) {
    session_conn_ = connect(session_, &Session::changed, this, &ChatView::on_session_changed);
    failure_conn_ = connect(session_, &Session::delivery_failed, this, &ChatView::on_delivery_failed);
  }
  rebuild_pickers();
  refresh_placeholder();
  adopt_carried_draft();
  emit sessionChanged();
  notify();
}

void ChatView::set_catalog(catalog::Catalog* catalog) {
  if (catalog_ == catalog) return;
  disconnect(catalog_conn_);
  catalog_ = catalog;
  if (catalog_) catalog_conn_ = connect(catalog_, &catalog::Catalog::changed, this, [this] {
    refresh_placeholder();
    notify();
  });
  rebuild_pickers();
  refresh_placeholder();
  emit sessionChanged();
  notify();
}

void ChatView::set_usage_bar(usage::UsageBarService* usage_bar) {
  if (usage_bar_ == usage_bar) return;
  disconnect(usage_bar_conn_);
  usage_bar_ = usage_bar;
  if (usage_bar_) usage_bar_conn_ = connect(usage_bar_, &usage::UsageBarService::changed, this, [this] { notify(); });
  notify();
}

void ChatView::set_settings_reader(SettingsReader reader) {
  settings_ = std::move(reader);
  refresh();
}

void ChatView::refresh() {
  const Settings s = settings_();
  if (highlighter_) highlighter_->set_enabled(s.rich_composer);
  refresh_placeholder();
  emit followEnd();
  emit sessionChanged();
  emit transcriptSettingsChanged();
  notify();
}

void ChatView::on_settings_changed(const QStringList& keys) {
  const auto has = [&keys](const char* key) { return keys.contains(QLatin1String(key)); };
  if (has("rich_composer") && highlighter_) highlighter_->set_enabled(settings_().rich_composer);
  if (has("chat_width")) {
    emit followEnd();
    emit sessionChanged();  // maxWidth
  }
  if (has("fold_turns") || has("show_costs")) emit transcriptSettingsChanged();
  // The controls, the footer, the usage row and the menus read the rest.
  notify();
}

void ChatView::set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }

void ChatView::on_palette_changed() {
  if (highlighter_) highlighter_->set_palette(palette());
  notify();
}

QObject* ChatView::palette_object() const { return palette_.object(); }

void ChatView::set_palette_object(QObject* o) {
  if (palette_.set_object(o)) emit sessionChanged();
}

void ChatView::rebuild_pickers() {
  model_picker_.reset();
  access_picker_.reset();
  reasoning_picker_.reset();
  if (!session_) return;
  access_picker_ = std::make_unique<pickers::AccessPicker>(*session_, [this] { return model_entry(); });
  reasoning_picker_ = std::make_unique<pickers::ReasoningPicker>(*session_, [this] {
    std::vector<pickers::ReasoningOffer> offers;
    if (!session_) return offers;
    const auto entry = model_entry();
    offers.push_back({ReasoningChoice::default_choice(), "Default", "", false});
    for (auto level : reasoning_levels(session_->provider, entry, session_->thinking_levels))
      offers.push_back({ReasoningChoice::of_level(level), std::string(label(level)), "", false});
    return offers;
  });
  if (!catalog_) return;
  // The models hidden in the settings stay out of the picker; the catalog's change after a
  // change of hidden_models makes the picker read them again.
  model_picker_ = std::make_unique<pickers::ModelPicker>(
      *catalog_, *session_, [](std::string_view key) { return settings_store::is_model_hidden(std::string(key)); });
  model_picker_->on_choose = [this](const catalog::ModelEntry& m) {
    set_popover_open(ComposerPopover::Model, false);
    if (!session_) return;
    if (m.kind == session_->provider) {
      session_->commands().set_model(m.id);
      emit focusComposer();
    } else {
      emit switchProvider(QString::fromStdString(m.instance), QString::fromStdString(m.id));
    }
    notify();
  };
}

// ---- the composer document ----

void ChatView::install_highlighter() {
  highlighter_ = new ComposerHighlighter(doc_, palette());
  highlighter_->set_enabled(settings_ ? settings_().rich_composer : true);
}

void ChatView::attachComposer(QQuickTextDocument* document) {
  if (!document || !document->textDocument() || document->textDocument() == doc_) return;
  const std::string text = composer_text();
  delete highlighter_.data();
  if (doc_ != &own_doc_ && doc_) disconnect(doc_, nullptr, this, nullptr);
  doc_ = document->textDocument();
  connect(doc_, &QTextDocument::contentsChanged, this, &ChatView::on_composer_change);
  // The field's view went first (the window closed): the view keeps a document of its own,
  // emptied of the text it held before the field took it.
  connect(doc_, &QObject::destroyed, this, [this] {
    doc_ = &own_doc_;
    set_text_silently("");
    install_highlighter();
  });
  install_highlighter();
  if (!text.empty()) set_composer_text(text);
}

std::string ChatView::composer_text() const {
  if (!doc_) return {};
  QString t = doc_->toPlainText();
  t.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return t.toStdString();
}

void ChatView::set_text_silently(const std::string& text) {
  setting_text_ = true;
  doc_->setPlainText(QString::fromStdString(text));
  setting_text_ = false;
}

void ChatView::set_composer_text(const std::string& text) {
  if (!doc_) return;
  doc_->setPlainText(QString::fromStdString(text));
  cursor_ = doc_->characterCount() - 1;
  emit cursorRequested(cursor_);
  notify();
}

void ChatView::append_to_composer(const std::string& text) {
  if (!doc_ || text.empty()) return;
  const QString now = doc_->toPlainText();
  QTextCursor end(doc_);
  end.movePosition(QTextCursor::End);
  end.insertText((now.isEmpty() || now.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) +
                 QString::fromStdString(text));
  cursor_ = doc_->characterCount() - 1;
  emit cursorRequested(cursor_);
  notify();
}

std::size_t ChatView::cursor_bytes() const {
  QString t = doc_->toPlainText();
  return static_cast<std::size_t>(t.left(std::clamp<int>(cursor_, 0, static_cast<int>(t.size()))).toUtf8().size());
}

void ChatView::set_cursor_position(int position) {
  if (cursor_ == position) return;
  cursor_ = position;
  notify();
}

void ChatView::on_composer_change() {
  if (setting_text_) return;
  menu_selection_ = 0;
  stash_open_ = false;
  answer_question_from_composer();
  composer_collapsed_ = false;
  // A changed text ends the dismissal of the menu.
  if (dismissed_trigger_ && *dismissed_trigger_ != composer_text()) dismissed_trigger_.reset();
  ensure_mention_index();
  notify();
}

void ChatView::add_attachments(const std::vector<std::filesystem::path>& paths) {
  bool added = false;
  for (const auto& p : paths) {
    if (std::find(attachments_.begin(), attachments_.end(), p) != attachments_.end()) continue;
    attachments_.push_back(p);
    added = true;
  }
  if (added) notify();
}

void ChatView::addAttachmentUrls(const QList<QUrl>& urls) {
  std::vector<std::filesystem::path> paths;
  for (const auto& u : urls)
    if (u.isLocalFile()) paths.emplace_back(u.toLocalFile().toStdString());
  add_attachments(paths);
}

void ChatView::removeAttachment(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= attachments_.size()) return;
  attachments_.erase(attachments_.begin() + index);
  notify();
}

// ---- the session ----

void ChatView::on_session_changed() {
  facts_.reset();
  refresh_placeholder();
  if (find_) update_find_matches();
  notify();
}

void ChatView::on_delivery_failed(const std::string& text, const std::vector<std::filesystem::path>& attachments) {
  // The message is not lost: into the composer when it is empty, else into the stash.
  if (text::is_blank(composer_text()) && attachments_.empty()) {
    attachments_ = attachments;
    set_composer_text(text);
  } else {
    stash_.push_back({text, attachments, std::chrono::system_clock::now()});
  }
  notify();
}

bool ChatView::busy() const { return session_ && (session_->status == SessionStatus::Working || session_->preparing); }

ComposerFacts ChatView::facts() const {
  if (!session_) return {};
  const std::pair<const void*, std::size_t> items{session_->items.data(), session_->items.size()};
  if (!facts_ || facts_items_ != items) {
    facts_ = composer_facts(session_->items);
    facts_items_ = items;
  }
  return *facts_;
}

bool ChatView::has_items() const { return session_ && !session_->items.empty(); }

bool ChatView::provider_enabled() const {
  if (!catalog_) return true;  // nothing known: do not block the composer
  return std::any_of(catalog_->entries().begin(), catalog_->entries().end(),
                     [](const catalog::CatalogEntry& e) { return e.instance.enabled; });
}

std::optional<catalog::ModelEntry> ChatView::model_entry() const {
  if (!session_ || !catalog_) return std::nullopt;
  const auto* entry = catalog_->entry(session_->instance);
  if (!entry) return std::nullopt;
  if (!session_->model) return entry->default_model;
  for (const auto& m : entry->models)
    if (m.id == *session_->model) return m;
  if (entry->default_model && entry->default_model->id == *session_->model) return entry->default_model;
  return std::nullopt;
}

std::vector<CommandEntry> ChatView::commands() const {
  std::vector<CommandEntry> out;
  if (!session_ || !catalog_) return out;
  if (const auto* entry = catalog_->entry(session_->instance))
    // The user's own commands are their skills: offered under "$" too.
    for (const auto& c : entry->commands) out.push_back({c.name, c.description, c.argument_hint, c.custom});
  return out;
}

void ChatView::refresh_placeholder() {
  const ComposerFacts f = facts();
  bool unanswered_question = false;
  if (session_)
    for (const auto& item : session_->items)
      if (const auto* q = item.as<item::Question>(); q && !q->answer) unanswered_question = true;
  std::string chosen;
  if (f.approval_waiting())
    chosen = "Resolve this approval request to continue";
  else if (!f.question && unanswered_question)
    chosen = "Choose an option above";
  else if (f.question)
    chosen = "Type your own answer, or leave this blank to use the selected option";
  else if (f.approval && f.plan_approval)
    chosen = "Add feedback to refine the plan, or leave this blank to implement it";
  else if (!provider_enabled())
    chosen = "Enable a provider in Settings to send a message";
  else
    chosen = kDefaultPlaceholder;
  placeholder_ = chosen;

  // The typed answer of the current question is mirrored in the composer.
  if (!f.question) {
    if (question_draft_key_) {
      question_draft_key_.reset();
      set_composer_text("");
    }
    return;
  }
  const std::pair<std::size_t, std::size_t> key{*f.question, f.question_index};
  if (question_draft_key_ == key) return;
  question_draft_key_ = key;
  std::string typed;
  if (const auto* tool = session_->items[*f.question].as<item::Tool>(); tool && tool->questions)
    if (f.question_index < tool->questions->typed.size()) typed = tool->questions->typed[f.question_index];
  set_text_silently(typed);
}

void ChatView::answer_question_from_composer() {
  if (!session_ || !question_draft_key_) return;
  const ComposerFacts f = facts();
  if (!f.question) return;
  const auto* tool = session_->items[*f.question].as<item::Tool>();
  const std::string text = composer_text();
  if (tool && tool->questions && f.question_index < tool->questions->typed.size() &&
      tool->questions->typed[f.question_index] == text)
    return;
  session_->commands().type_question_answer(*f.question, text);
}

void ChatView::set_mention_files(std::string root, std::vector<std::string> files) {
  mention_index_ = MentionIndex{std::move(root), std::move(files)};
  notify();
}

void ChatView::ensure_mention_index() {
  if (!session_ || !session_->commands().runs_here()) return;
  if (composer_text().find('@') == std::string::npos) return;
  if (mention_index_ && mention_index_->root == session_->cwd) return;
  const std::string root = session_->cwd;
  mention_index_ = MentionIndex{root, {}};
  const std::uint64_t generation = ++mention_generation_;
  auto work = [root] { return list_folder_files(root); };
  auto done = [this, root, generation](std::vector<std::string> files) {
    // A later request, or another folder, replaced this one.
    if (generation != mention_generation_) return;
    mention_index_ = MentionIndex{root, std::move(files)};
    notify();
  };
  if (jobs_)
    jobs_->run(this, std::move(work), std::move(done));
  else
    done(work());
}

std::uint64_t ChatView::now_ms() const { return wall_clock(); }

}  // namespace qc::chat
