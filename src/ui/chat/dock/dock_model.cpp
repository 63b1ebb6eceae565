#include "ui/chat/dock/dock_model.h"

#include <cstdint>

#include "actions/actions.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/text_cut.h"
#include "text/white_space.h"
#include "toolkit/key_map.h"
#include "ui/chat/dock/approval_card.h"
#include "ui/chat/transcript/plan_file.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"
#include "toolkit/qstrings.h"

namespace qc::dock {

namespace {
using toolkit::qs;


std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

QStringList string_list(const std::vector<std::string>& v) {
  QStringList out;
  for (const auto& s : v) out << qs(s);
  return out;
}

constexpr auto kStashHighlight = std::chrono::milliseconds(1200);

}  // namespace

std::string stash_preview(const StashedPrompt& prompt) {
  std::string joined;
  std::size_t at = 0;
  const std::string_view t = prompt.text;
  while (at < t.size()) {
    while (at < t.size() && text::is_white_space(static_cast<unsigned char>(t[at]))) ++at;
    std::size_t end = at;
    while (end < t.size() && !text::is_white_space(static_cast<unsigned char>(t[end]))) ++end;
    if (end > at) {
      if (!joined.empty()) joined += ' ';
      joined.append(t.substr(at, end - at));
    }
    at = end;
  }
  if (!joined.empty()) {
    const std::string_view cut = text::cut_chars(joined, 90);
    return cut.size() < joined.size() ? std::string(cut) + "…" : joined;
  }
  const std::size_t n = prompt.attachments.size();
  if (n == 0) return "(empty)";
  if (n == 1) return "(1 file)";
  return "(" + std::to_string(n) + " files)";
}

std::string queued_first_line(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::string(line);
}

std::string queued_ghost_text(std::string_view first_line) {
  const std::string_view cut = text::cut_chars(first_line, 80);
  return cut.size() < first_line.size() ? std::string(cut) + "…" : std::string(first_line);
}

DockModel::DockModel(QObject* parent) : QObject(parent) {
  stash_fresh_timer_.setSingleShot(true);
  stash_fresh_timer_.setInterval(kStashHighlight);
  connect(&stash_fresh_timer_, &QTimer::timeout, this, &DockModel::changed);
}
DockModel::~DockModel() = default;

QObject* DockModel::session_object() const { return session_.data(); }

QObject* DockModel::palette_object() const { return palette_.object(); }
void DockModel::set_palette_object(QObject* o) { palette_.set_object(o); }
void DockModel::set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }

void DockModel::set_key_map(const toolkit::KeyMap* keys) {
  if (key_map_ == keys) return;
  key_map_ = keys;
  emit changed();
}

const toolkit::KeyMap* DockModel::key_map() const { return key_map_ ? key_map_ : toolkit::engine_key_map(this); }
void DockModel::set_session_object(QObject* session) { set_session(qobject_cast<Session*>(session)); }

void DockModel::set_session(Session* session) {
  if (session_ == session) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  resolver_.reset();
  if (session) session->load_items_in_background();  // they come with an update of all rows
  session_ = session;
  editing_queued_.reset();
  folded_question_.reset();
  approval_input_open_ = false;
  if (session_) {
    resolver_ = std::make_unique<RequestResolver>(*session_);
    connect(resolver_.get(), &RequestResolver::resolvingChanged, this, &DockModel::changed);
    connect(session_, &Session::items_updated, this, &DockModel::on_items_updated);
  }
  recompute(true);
  emit sessionChanged();
}

void DockModel::set_composer_text(const QString& text) {
  if (text == composer_text_) return;
  composer_text_ = text;
  recompute(false);
  emit composerTextChanged();
}

void DockModel::set_current_branch(const QString& branch) {
  if (branch == current_branch_) return;
  current_branch_ = branch;
  recompute(false);
}

void DockModel::on_items_updated(const ItemChanges& changes) {
  if (!session_) return;
  // Requests and todo lists live on tool calls and questions: other changes (streamed text)
  // leave those facts as they were.
  bool requests = changes.all;
  const Items& items = session_->items;
  for (std::size_t c : changes.changed)
    if (c < items.size() && (items[c].is<item::Tool>() || items[c].is<item::Question>())) requests = true;
  for (std::size_t i = std::min(changes.first_added, items.size()); i < items.size(); ++i)
    if (items[i].is<item::Tool>() || items[i].is<item::Question>()) requests = true;
  recompute(requests);
}

void DockModel::recompute(bool requests) {
  if (!session_) {
    facts_ = {};
    todos_.clear();
    notices_.clear();
    emit changed();
    return;
  }
  const Items& items = session_->items;
  if (requests) {
    const auto before = facts_.pending_approval;
    facts_ = dock_facts(items);
    todos_ = agent_todos(items);
    if (before != facts_.pending_approval) approval_input_open_ = false;
  }
  if (editing_queued_ && *editing_queued_ >= session_->queue.size()) editing_queued_.reset();
  NoticeInputs inputs;
  inputs.now_ms = now_ms();
  inputs.limit_resets = session_->limit_resets;
  inputs.resume_at = session_->resume_at;
  const std::string composer = composer_text_.toStdString();
  inputs.composer_text = composer;
  inputs.recorded_branch = session_->branch;
  if (!current_branch_.isEmpty()) inputs.current_branch = current_branch_.toStdString();
  notices_ = dock_notices(items, session_->background_tasks, inputs);
  emit changed();
}

const item::Tool* DockModel::tool_at(std::optional<std::size_t> index) const {
  if (!session_ || !index || *index >= session_->items.size()) return nullptr;
  return session_->items[*index].as<item::Tool>();
}

QString DockModel::card() const {
  switch (request_card(facts_)) {
    case RequestCard::None: return QStringLiteral("none");
    case RequestCard::PlanReady: return QStringLiteral("plan");
    case RequestCard::Approval: return QStringLiteral("approval");
    case RequestCard::Question: return QStringLiteral("question");
    case RequestCard::ExtensionQuestion: return QStringLiteral("extension");
  }
  return QStringLiteral("none");
}

ApprovalCardView DockModel::approval() const {
  const item::Tool* tool = tool_at(facts_.pending_approval);
  if (!tool) return {};
  ApprovalCardView m;
  m.item = static_cast<int>(*facts_.pending_approval);
  m.title = qs(approval_title(tool->name));
  const auto label = mcp_label(tool->name);
  m.mcp_label = label ? qs(*label) : QString();
  m.mono = !label.has_value();
  const auto counter = approval_counter(facts_.pending_approvals);
  m.counter = counter ? qs(*counter) : QString();
  m.detail = qs(approval_detail(*tool));
  m.input_toggle = approval_input_open_ ? QStringLiteral("Hide full input") : QStringLiteral("Show full input");
  if (approval_input_open_) m.full_input = qs(approval_full_input(*tool));
  m.can_always = tool->permission && has_permission_suggestion(*tool->permission);
  // What "always allow" adds shows only where it can be chosen.
  if (m.can_always) m.grants = string_list(always_allow_grants(*tool->permission));
  return m;
}

QuestionCardView DockModel::question() const {
  const item::Tool* tool = tool_at(facts_.pending_question);
  if (!tool || !tool->questions) return {};
  const QuestionSet& set = *tool->questions;
  if (set.shown >= set.questions.size()) return {};
  const std::size_t item = *facts_.pending_question, q = set.shown;
  const AskQuestion& question = set.questions[q];
  QuestionCardView m;
  m.item = static_cast<int>(item);
  m.header = qs(question.header);
  m.question = qs(question.question);
  m.multi = question.multi_select;
  m.counter = set.questions.size() >= 2 ? QStringLiteral("%1/%2").arg(q + 1).arg(set.questions.size()) : QString();
  m.folded = folded_question_ == std::pair{item, q};
  const bool typed = q < set.typed.size() && !text::is_blank(set.typed[q]);
  const auto& resolving = resolver_ ? resolver_->resolving() : std::nullopt;
  for (std::size_t o = 0; o < question.options.size(); ++o) {
    const bool chosen_now = resolving && resolving->item == item && resolving->question == q && resolving->option == o;
    const auto& chosen = set.chosen[q];
    const bool held = !typed && std::find(chosen.begin(), chosen.end(), o) != chosen.end();
    const bool marked = chosen_now || held;
    m.options.push_back({qs(question.options[o].label), qs(question.options[o].description.value_or("")), marked,
                         !marked && o < 9 ? QString::number(o + 1) : QString()});
  }
  return m;
}

ExtensionCardView DockModel::extension() const {
  if (!session_ || !facts_.open_extension_question || *facts_.open_extension_question >= session_->items.size())
    return {};
  const auto* q = session_->items[*facts_.open_extension_question].as<item::Question>();
  if (!q) return {};
  ExtensionCardView m;
  m.item = static_cast<int>(*facts_.open_extension_question);
  m.title = qs(q->title);
  m.message = q->message ? qs(*q->message) : QString();
  // The digits 1 to 9 answer the first nine.
  for (std::size_t o = 0; o < q->options.size(); ++o)
    m.options.push_back({qs(q->options[o]), QString(), false, o < 9 ? QString::number(o + 1) : QString()});
  return m;
}

PlanCardView DockModel::plan() const {
  const item::Tool* tool = tool_at(facts_.pending_approval);
  if (!tool || !facts_.plan_ready) return {};
  return {static_cast<int>(*facts_.pending_approval), qs(transcript::plan_from_tool_input(tool->input).title),
          !text::is_blank(composer_text_.toStdString())};
}

TaskListView DockModel::tasks() const {
  const bool working = session_ && session_->status == SessionStatus::Working;
  if (!shows_task_summary(facts_, todos_, working)) return {};
  return task_list_view(todos_, palette_.palette());
}

QList<NoticeView> DockModel::notices() const {
  QList<NoticeView> out;
  for (const auto& n : notices_) out.push_back(notice_view(n, palette_.palette()));
  return out;
}

NoticeView DockModel::front_notice() const {
  return notices_.empty() ? NoticeView{} : notice_view(notices_[0], palette_.palette());
}

QList<NoticeView> DockModel::stacked_notices() const {
  QList<NoticeView> out;
  if (!notices_expanded_) return out;
  for (std::size_t i = 1; i < notices_.size(); ++i) out.push_back(notice_view(notices_[i], palette_.palette()));
  return out;
}

QList<QueuedView> DockModel::queue() const {
  QList<QueuedView> out;
  if (!session_) return out;
  const std::size_t n = session_->queue.size();
  const bool working = session_->status == SessionStatus::Working;
  const bool editable = session_->commands().runs_here();
  // The last message's edit and the first one's steer have keys in the composer.
  const std::string edit_key = toolkit::shortcut_label<actions::ComposerEditLastQueued>(key_map(), "ChatView > Input");
  const std::string steer_key = toolkit::shortcut_label<actions::ComposerSteerQueued>(key_map(), "ChatView > Input");
  for (std::size_t i = 0; i < n; ++i) {
    const QueuedMessage& q = session_->queue[i];
    const bool editing = editing_queued_ == i;
    out.push_back({qs(queued_first_line(q.text)), qs(q.text), static_cast<int>(q.attachments.size()), editing, editable,
                   !editing && editable, working,
                   qs(toolkit::with_shortcut("Edit in the composer", i + 1 == n ? edit_key : std::string())),
                   qs(toolkit::with_shortcut("Send as a steer instead", i == 0 ? steer_key : std::string()))});
  }
  return out;
}

QString DockModel::stash_empty_text() const {
  const std::string key = toolkit::shortcut_label<actions::ComposerStash>(key_map(), "ChatView");
  if (key.empty()) return QStringLiteral("Nothing stashed yet.");
  return qs("Nothing stashed yet. Press " + key + " with a prompt in the composer to stash it.");
}

QList<StashedView> DockModel::stash() const {
  QList<StashedView> out;
  // Newest first, each keeping its index.
  for (std::size_t k = stash_.prompts.size(); k > 0; --k) {
    const StashedPrompt& p = stash_.prompts[k - 1];
    out.push_back({static_cast<int>(k - 1), qs(stash_preview(p)), static_cast<int>(p.attachments.size()),
                   dock_moment(p.created_ms), stash_.selection == k - 1});
  }
  return out;
}

QColor DockModel::stash_label_color() const {
  return metal::to_qcolor(stash_fresh() ? palette_.palette().text_primary : palette_.palette().text_muted);
}

QColor DockModel::stash_count_color() const {
  return metal::to_qcolor(stash_fresh() ? palette_.palette().success_text : palette_.palette().text_muted);
}

QString DockModel::stash_tooltip() const {
  return QStringLiteral("Stashed prompts: %1. Open stash.").arg(stash_.prompts.size());
}

bool DockModel::show_stash_badge() const { return shows_stash_badge(stash_.prompts.empty(), facts_); }

bool DockModel::stash_fresh() const {
  return stash_.stashed_at && std::chrono::steady_clock::now() - *stash_.stashed_at < kStashHighlight;
}

bool DockModel::empty() const {
  if (stash_.open) return false;
  if (session_ && !session_->queue.empty()) return false;
  return notices_.empty() && request_card(facts_) == RequestCard::None && !tasks().shown && !show_stash_badge();
}

// ---- the request cards ----

void DockModel::approve() {
  if (session_ && facts_.pending_approval)
    session_->commands().answer_permission(*facts_.pending_approval, PermissionDecision::Allow);
}
void DockModel::decline() {
  if (session_ && facts_.pending_approval)
    session_->commands().answer_permission(*facts_.pending_approval, PermissionDecision::Deny);
}
void DockModel::alwaysAllow() {
  const item::Tool* tool = tool_at(facts_.pending_approval);
  if (!tool || !tool->permission || !has_permission_suggestion(*tool->permission)) return;
  session_->commands().answer_permission(*facts_.pending_approval, PermissionDecision::Always);
}
void DockModel::cancelRequest() {
  if (!session_ || !facts_.pending_approval) return;
  QPointer<Session> s = session_;
  s->commands().answer_permission(*facts_.pending_approval, PermissionDecision::Deny);
  if (s) s->commands().interrupt();
}
void DockModel::toggleApprovalInput() {
  approval_input_open_ = !approval_input_open_;
  emit changed();
}

void DockModel::chooseOption(int option) {
  if (!resolver_ || !facts_.pending_question || option < 0) return;
  resolver_->resolve_pending_request(*facts_.pending_question, static_cast<std::size_t>(option));
}

bool DockModel::answerDigit(int digit) {
  if (digit < 1 || digit > 9 || !facts_.pending_question) return false;
  if (digit > question().options.size()) return false;
  chooseOption(digit - 1);
  return true;
}

void DockModel::dismissQuestion() {
  if (session_ && facts_.pending_question) session_->commands().skip_questions(*facts_.pending_question);
}

void DockModel::toggleQuestionFold() {
  const item::Tool* tool = tool_at(facts_.pending_question);
  if (!tool || !tool->questions) return;
  const std::pair key{*facts_.pending_question, tool->questions->shown};
  if (folded_question_ == key) {
    folded_question_.reset();
  } else {
    folded_question_ = key;
  }
  emit changed();
}

void DockModel::chooseExtensionOption(int option) {
  if (session_ && facts_.open_extension_question && option >= 0)
    session_->commands().choose_question_option(*facts_.open_extension_question, static_cast<std::size_t>(option));
}

bool DockModel::refinePlan() {
  if (!session_ || !facts_.plan_ready || !facts_.pending_approval) return false;
  const std::string text(text::trim(composer_text_.toStdString()));
  if (text.empty()) return false;
  QPointer<Session> s = session_;
  const std::size_t item = *facts_.pending_approval;
  emit composerTextRequested(QString());
  s->commands().answer_permission(item, PermissionDecision::Deny);
  if (s) s->commands().send(text, {});
  return true;
}

void DockModel::implementPlan() {
  if (session_ && facts_.plan_ready && facts_.pending_approval)
    session_->commands().answer_permission(*facts_.pending_approval, PermissionDecision::Allow);
}

void DockModel::implementPlanInNewThread() {
  if (!session_ || !facts_.plan_ready || !facts_.pending_approval) return;
  const std::string plan = facts_.ready_plan.value_or("");
  session_->commands().answer_permission(*facts_.pending_approval, PermissionDecision::Deny);
  emit implementPlanRequested(qs(plan));
}

// ---- the queue ----

void DockModel::toggleQueue() {
  queue_expanded_ = !queue_expanded_;
  emit changed();
}

void DockModel::editQueued(int index) {
  if (!session_ || !session_->commands().runs_here() || index < 0 ||
      static_cast<std::size_t>(index) >= session_->queue.size())
    return;
  editing_queued_ = static_cast<std::size_t>(index);
  const QueuedMessage& q = session_->queue[*editing_queued_];
  QStringList files;
  for (const auto& p : q.attachments) files << QString::fromStdString(p.string());
  emit editQueuedRequested(index, qs(q.text), files);
  emit changed();
}

void DockModel::cancelQueuedEdit() {
  editing_queued_.reset();
  emit changed();
}

void DockModel::steerQueued(int index) {
  if (!session_ || index < 0 || static_cast<std::size_t>(index) >= session_->queue.size()) return;
  if (session_->status != SessionStatus::Working) return;
  if (editing_queued_ == static_cast<std::size_t>(index)) editing_queued_.reset();
  session_->commands().steer_queued(static_cast<std::size_t>(index));
}

void DockModel::removeQueued(int index) {
  if (!session_ || index < 0) return;
  if (editing_queued_ == static_cast<std::size_t>(index)) editing_queued_.reset();
  session_->commands().remove_queued(static_cast<std::size_t>(index));
}

void DockModel::moveQueued(int from, int to) {
  if (!session_ || from < 0 || to < 0) return;
  session_->commands().move_queued(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

QString DockModel::queuedGhostText(int index) const {
  if (!session_ || index < 0 || static_cast<std::size_t>(index) >= session_->queue.size()) return {};
  return qs(queued_ghost_text(queued_first_line(session_->queue[static_cast<std::size_t>(index)].text)));
}

// ---- notices and tasks ----

void DockModel::toggleNotices() {
  notices_expanded_ = !notices_expanded_;
  emit changed();
}
void DockModel::toggleTasks() {
  tasks_expanded_ = !tasks_expanded_;
  emit changed();
}
void DockModel::stopBackgroundTasks() {
  if (!session_) return;
  QPointer<Session> s = session_;
  std::vector<std::string> ids;
  for (const auto& t : s->background_tasks) ids.push_back(t.task_id);
  for (const auto& id : ids)
    if (s) s->commands().stop_task(id);
}
void DockModel::scheduleResume() {
  if (!session_ || !session_->limit_resets) return;
  // A saved time may be anything a file holds: the minute after it must not wrap round.
  const std::uint64_t at = *session_->limit_resets;
  session_->commands().schedule_resume(at > UINT64_MAX - 60'000 ? UINT64_MAX : at + 60'000);
}
void DockModel::cancelResume() {
  if (session_) session_->commands().cancel_resume();
}
void DockModel::dismissBranchChange() {
  if (!session_ || current_branch_.isEmpty()) return;
  session_->commands().continue_on_branch(current_branch_.toStdString());
}

// ---- the stash (the owner's) ----

void DockModel::set_stash_source_object(QObject* source) {
  if (stash_owner_ == source) return;
  disconnect(stash_conn_);
  stash_owner_ = source;
  stash_source_ = qobject_cast<StashSource*>(source);
  if (stash_source_) stash_conn_ = stash_source_->on_stash_changed(this, [this] { on_stash_changed(); });
  on_stash_changed();
}

void DockModel::on_stash_changed() {
  const auto before = stash_.stashed_at;
  stash_ = stash_source_ && stash_owner_ ? stash_source_->stash_state() : StashState{};
  if (stash_.stashed_at && stash_.stashed_at != before && stash_fresh()) stash_fresh_timer_.start();
  emit changed();
}

void DockModel::toggleStash() {
  if (stash_source_ && stash_owner_) stash_source_->toggle_stash_panel();
}

void DockModel::restoreStashed(int index) {
  if (!stash_source_ || !stash_owner_ || index < 0 || static_cast<std::size_t>(index) >= stash_.prompts.size()) return;
  stash_source_->restore_stashed_prompt(static_cast<std::size_t>(index));
}

void DockModel::deleteStashed(int index) {
  if (!stash_source_ || !stash_owner_ || index < 0 || static_cast<std::size_t>(index) >= stash_.prompts.size()) return;
  stash_source_->delete_stashed_prompt(static_cast<std::size_t>(index));
}

}  // namespace qc::dock
