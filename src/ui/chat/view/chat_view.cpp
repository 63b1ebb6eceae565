// The chat view's construction, what it is given, the settings it follows, and what it reads
// for its parts of the session and the catalog.
#include "ui/chat/view/chat_view.h"

#include <QQmlEngine>

#include <algorithm>
#include <chrono>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "store/settings_store.h"
#include "toolkit/key_map.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/metal/frame_gate.h"
#include "ui/metal/theme.h"
#include "workspace/workspace.h"

namespace qc::chat {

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

ChatView::ChatView(QObject* parent)
    : QObject(parent),
      wall_clock([] {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
      }),
      settings_([] { return settings_store::snapshot(); }),
      // Through the workspace's writer, the app's settings service: the other views hear of the
      // change and the file is written off the UI thread.
      write_settings_([this](const std::function<void(Settings&)>& change) {
        if (workspace_ && workspace_->services().change_settings) workspace_->services().change_settings(change);
      }) {
  for (QObject* part : std::initializer_list<QObject*>{&composer_, &menu_, &stash_, &controls_, &footer_, &usage_,
                                                       &status_line_, &setup_panel_, &strip_, &find_})
    QQmlEngine::setObjectOwnership(part, QQmlEngine::CppOwnership);
  add_actions();
  ticker_.setInterval(1000);
  connect(&ticker_, &QTimer::timeout, this, [this] {
    if (session_ && (session_->status == SessionStatus::Working || !session_->background_tasks.empty())) notify();
  });
  ticker_.start();
}

void ChatView::notify() {
  emit changed();
  emit composer_.changed();
  emit menu_.changed();
  emit controls_.changed();
  emit footer_.changed();
  emit usage_.changed();
  emit status_line_.changed();
  emit setup_panel_.changed();
  emit strip_.changed();
  emit find_.changed();
  stash_.announce();
}

ChatView::~ChatView() {
  disconnect(session_conn_);
  disconnect(loading_conn_);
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
  composer_.adopt_carried_draft();
  emit sessionChanged();
  notify();
}
QObject* ChatView::catalog_object() const { return catalog_.data(); }
void ChatView::set_catalog_object(QObject* o) { set_catalog(qobject_cast<catalog::Catalog*>(o)); }

void ChatView::set_jobs(jobs::Jobs* jobs) {
  jobs_ = jobs;
  strip_.branch_picker().set_jobs(jobs);
}

void ChatView::set_session(Session* session) {
  // A view made in QML works with its engine's jobs (git listings, the "@" index).
  if (!jobs_)
    if (QQmlEngine* engine = qmlEngine(this)) jobs_ = metal::jobs_of(engine);
  if (session_ == session) return;
  disconnect(session_conn_);
  disconnect(loading_conn_);
  // A thread left in its file is read on the jobs; the view shows it loading until then.
  if (session) session->load_items_in_background();
  session_ = session;
  facts_.reset();
  if (session_) {
    session_conn_ = connect(session_, &Session::changed, this, &ChatView::on_session_changed);
    loading_conn_ = connect(session_, &Session::items_loading_changed, this, &ChatView::on_session_changed);
  }
  composer_.follow_session(session_);
  controls_.rebuild_pickers();
  composer_.refresh_placeholder();
  composer_.adopt_carried_draft();
  emit sessionChanged();
  notify();
}

void ChatView::set_catalog(catalog::Catalog* catalog) {
  if (catalog_ == catalog) return;
  disconnect(catalog_conn_);
  catalog_ = catalog;
  if (catalog_)
    catalog_conn_ = connect(catalog_, &catalog::Catalog::changed, this, [this] {
      composer_.refresh_placeholder();
      notify();
    });
  controls_.rebuild_pickers();
  composer_.refresh_placeholder();
  emit sessionChanged();
  notify();
}

void ChatView::set_settings_reader(SettingsReader reader) {
  settings_ = std::move(reader);
  refresh();
}

void ChatView::refresh() {
  const Settings s = settings_();
  composer_.set_rich(s.rich_composer);
  composer_.refresh_placeholder();
  emit followEnd();
  emit sessionChanged();
  emit transcriptSettingsChanged();
  notify();
}

void ChatView::on_settings_changed(const QStringList& keys) {
  const auto has = [&keys](const char* key) { return keys.contains(QLatin1String(key)); };
  if (has("rich_composer")) composer_.set_rich(settings_().rich_composer);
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
  composer_.set_palette(palette());
  notify();
}

QObject* ChatView::palette_object() const { return palette_.object(); }

void ChatView::set_palette_object(QObject* o) {
  if (palette_.set_object(o)) emit sessionChanged();
}

const toolkit::KeyMap* ChatView::key_map() const { return key_map_ ? key_map_ : toolkit::engine_key_map(this); }

void ChatView::set_diff_panel(transcript::TurnDiffPanel* panel) {
  diff_panel_ = panel;
  if (!diff_panel_) return;
  // The panel's layout choice is saved through this view's writer.
  diff_panel_->save_side_by_side = [self = QPointer<ChatView>(this)](bool on) {
    if (self) self->write_settings_([on](Settings& s) { s.diff_side_by_side = on; });
  };
}
transcript::TurnDiffPanel* ChatView::diff_panel_object() const { return diff_panel_.data(); }

// ---- the session ----

void ChatView::on_session_changed() {
  facts_.reset();
  // Nothing the view shows but the replies' text changed: what else the session's update
  // brought is read once, as the next frame begins, however many deltas came before it.
  metal::FrameGate* gate = metal::FrameGate::of(frame_window_);
  if (session_ && session_->replies_only_update() && gate && gate->holds()) {
    gate->request(this, [this] { follow_session(); });
    return;
  }
  if (gate) gate->cancel(this);
  follow_session();
}

void ChatView::follow_session() {
  composer_.on_session_changed();
  if (find_.is_open()) find_.update_matches();
  notify();
}

void ChatView::set_frame_window(QQuickWindow* window) {
  if (frame_window_ == window) return;
  if (metal::FrameGate* gate = metal::FrameGate::of(frame_window_)) gate->flush(this);
  frame_window_ = window;
  emit frameWindowChanged();
}

ComposerFacts ChatView::facts() const {
  if (!session_) return {};
  const std::pair<const void*, std::size_t> items{session_->items.data(), session_->items.size()};
  if (!facts_ || facts_items_ != items) {
    facts_ = composer_facts(session_->items, session_->open_requests());
    facts_items_ = items;
  }
  return *facts_;
}

// A thread whose items are still in its file has a conversation all the same.
bool ChatView::has_items() const { return session_ && session_->has_items(); }
bool ChatView::items_loading() const { return session_ && session_->items_loading(); }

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

std::uint64_t ChatView::now_ms() const { return wall_clock(); }

// ---- the layout ----

int ChatView::max_width() const {
  switch (settings_().chat_width) {
    case ChatWidth::Comfortable: return 736;
    case ChatWidth::Wide: return 1152;
    case ChatWidth::Full: return 100000;
  }
  return 736;
}

bool ChatView::fold_turns() const { return settings_().fold_turns; }
bool ChatView::show_costs() const { return settings_().show_costs; }

}  // namespace qc::chat
