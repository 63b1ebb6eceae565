#include "ui/changes/turn_diff_panel.h"

#include <QQmlEngine>

#include <memory>

#include "actions/actions.h"
#include "git/git_jobs.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "store/settings_store.h"
#include "toolkit/key_map.h"
#include "ui/changes/diff_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/theme.h"
#include "ui/themes/palette.h"

namespace qc::transcript {
namespace {

// The changes recorded for the turn ending at `turn`; none for a turn without them.
const TurnChanges* changes_of(const Session& session, std::uint64_t turn) {
  for (const auto& [end, c] : session.turn_changes)
    if (end == turn) return &c;
  return nullptr;
}

}  // namespace

TurnDiffPanel::TurnDiffPanel(QObject* parent) : QObject(parent) {
  connect(this, &TurnDiffPanel::changed, this, &TurnDiffPanel::sync_rows);
  QQmlEngine::setObjectOwnership(&actions_, QQmlEngine::CppOwnership);
  actions_.on<actions::Interrupt>([this] {
    if (!is_open()) return false;
    close();
    return true;
  });
}

void TurnDiffPanel::set_key_map(const toolkit::KeyMap* keys) {
  if (key_map_ == keys) return;
  key_map_ = keys;
  emit changed();
}

QString TurnDiffPanel::close_key() const {
  const toolkit::KeyMap* keys = key_map_ ? key_map_ : toolkit::engine_key_map(this);
  return QString::fromStdString(toolkit::shortcut_label<actions::Interrupt>(keys, "ChatView"));
}

Session* TurnDiffPanel::session() const { return session_; }
QObject* TurnDiffPanel::session_object() const { return session_; }
void TurnDiffPanel::set_session_object(QObject* o) { set_session(qobject_cast<Session*>(o)); }

void TurnDiffPanel::set_session(Session* session) {
  if (session_ == session) return;
  session_ = session;
  // A panel belongs to its thread's turn: another thread closes it.
  const bool was_open = is_open();
  state_.reset();
  tell_open(was_open);
  emit sessionChanged();
  emit changed();
}

Settings TurnDiffPanel::settings() const { return settings_ ? settings_() : settings_store::snapshot(); }

void TurnDiffPanel::open_diff(std::uint64_t turn, std::optional<std::string> path) {
  if (!session_) return;
  const TurnChanges* changes = changes_of(*session_, turn);
  if (!changes) return;
  const Settings s = settings();
  TurnDiffState st;
  st.turn = turn;
  st.title = diff_title(changes->files.size(), path);
  st.path = std::move(path);
  st.hide_whitespace = s.hide_whitespace;
  st.side_by_side = s.diff_side_by_side;
  st.collapse_on_load = s.diff_collapsed;
  const bool was_open = is_open();
  state_ = std::move(st);
  tell_open(was_open);
  load_and_tell();
}

void TurnDiffPanel::openDiff(int turn, const QString& path) {
  if (turn < 0) return;
  open_diff(static_cast<std::uint64_t>(turn), path.isEmpty() ? std::nullopt : std::optional(path.toStdString()));
}

void TurnDiffPanel::load() {
  if (!state_ || !session_) return;
  if (!session_->commands().runs_here()) {
    state_->status = DiffStatus::Failed;
    state_->error = "This thread runs on another device; its diffs open there.";
    return;
  }
  const TurnChanges* changes = changes_of(*session_, state_->turn);
  if (!changes) return;
  jobs::Jobs* jobs = jobs_ ? jobs_ : metal::jobs_of(qmlEngine(this));
  DiffReader reader = reader_ ? reader_ : [jobs](const std::string& dir, const std::string& base, const std::string& head,
                                                 const std::optional<std::string>& path, bool hide) {
    return git::read_diff(dir, base, head, path, hide, jobs);
  };
  auto work = [reader, dir = session_->cwd, base = changes->base, head = changes->head, path = state_->path,
               hw = state_->hide_whitespace] { return reader(dir, base, head, path, hw); };
  auto done = [self = QPointer<TurnDiffPanel>(this), turn = state_->turn, path = state_->path,
               hw = state_->hide_whitespace](Result<std::vector<git::DiffFile>> result) {
    if (self) self->apply(turn, path, hw, std::move(result));
  };
  if (jobs) {
    git::run_in_repository(*jobs, session_->cwd, this, std::move(work), std::move(done));
  } else {
    done(work());
  }
}

void TurnDiffPanel::load_and_tell() {
  // A read in place arrives (and is told) within load(): the panel is told once, not once more
  // for the moment it waited.
  told_ = false;
  load();
  if (!told_) emit changed();
}

void TurnDiffPanel::apply(std::uint64_t turn, std::optional<std::string> path, bool hide_whitespace,
                          Result<std::vector<git::DiffFile>> result) {
  // Only the read the panel still waits for: same turn, same file, same whitespace choice.
  if (!state_ || state_->turn != turn || state_->path != path || state_->hide_whitespace != hide_whitespace) return;
  if (result) {
    state_->status = DiffStatus::Loaded;
    state_->files = std::move(*result);
    state_->error.clear();
    if (state_->collapse_on_load) {
      for (const auto& f : state_->files) state_->collapsed.insert(f.path);
      state_->collapse_on_load = false;
    }
  } else {
    state_->status = DiffStatus::Failed;
    state_->error = result.error().text();
  }
  told_ = true;
  emit changed();
}

void TurnDiffPanel::toggleWhitespace() {
  if (!state_) return;
  // The files on screen stay until the new read arrives.
  state_->hide_whitespace = !state_->hide_whitespace;
  load_and_tell();
}

void TurnDiffPanel::setSideBySide(bool on) {
  if (!state_) return;
  state_->side_by_side = on;
  if (save_side_by_side) save_side_by_side(on);
  emit changed();
}

void TurnDiffPanel::toggleFile(const QString& path) {
  if (!state_) return;
  const std::string p = path.toStdString();
  if (!state_->collapsed.erase(p)) state_->collapsed.insert(p);
  emit changed();
}

bool TurnDiffPanel::some_expanded() const {
  if (!has_files()) return false;
  for (const auto& f : state_->files)
    if (!state_->collapsed.count(f.path)) return true;
  return false;
}

void TurnDiffPanel::toggleAll() {
  if (!state_) return;
  if (some_expanded()) {
    for (const auto& f : state_->files) state_->collapsed.insert(f.path);
  } else {
    state_->collapsed.clear();
  }
  emit changed();
}

void TurnDiffPanel::close() {
  if (!state_) return;
  state_.reset();
  tell_open(true);
  emit changed();
}

void TurnDiffPanel::tell_open(bool was_open) {
  // Before `changed` takes the rows: a list emptied under its view while it still made a row
  // past the end cancelled that row by an index no longer there.
  if (was_open != is_open()) emit openChanged();
}

QString TurnDiffPanel::title() const { return state_ ? QString::fromStdString(state_->title) : QString(); }

QString TurnDiffPanel::message() const {
  if (!state_) return {};
  switch (state_->status) {
    case DiffStatus::Loading: return QStringLiteral("Reading the diff\u2026");
    case DiffStatus::Failed: return QStringLiteral("Couldn't read the diff: %1").arg(QString::fromStdString(state_->error));
    case DiffStatus::Loaded:
      if (!state_->files.empty()) return {};
      return state_->hide_whitespace ? QStringLiteral("Only whitespace changed.") : QStringLiteral("Nothing changed.");
  }
  return {};
}

QColor TurnDiffPanel::message_color() const {
  const metal::Palette& p = palette_.palette();
  return metal::to_qcolor(state_ && state_->status == DiffStatus::Failed ? p.danger_text : p.text_muted);
}

QString TurnDiffPanel::toggle_all_label() const {
  return some_expanded() ? QStringLiteral("Collapse all") : QStringLiteral("Expand all");
}

QString TurnDiffPanel::toggle_all_icon() const {
  return some_expanded() ? QStringLiteral("chevrons-down-up") : QStringLiteral("chevrons-up-down");
}

QString TurnDiffPanel::whitespace_tooltip() const {
  return hide_whitespace() ? QStringLiteral("Show whitespace changes") : QStringLiteral("Hide whitespace changes");
}

void TurnDiffPanel::sync_rows() {
  // Only the rows' identities are worked out for all of them; a row's texts and colours are made
  // when the list shows it.
  auto rows = std::make_shared<std::vector<DiffRow>>();
  if (has_files()) *rows = diff_rows(state_->files, state_->collapsed, state_->side_by_side);
  QList<QString> keys, kinds;
  keys.reserve(static_cast<qsizetype>(rows->size()));
  kinds.reserve(static_cast<qsizetype>(rows->size()));
  std::size_t in_file = 0;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    in_file = (*rows)[i].kind == DiffRowKind::File ? 0 : in_file + 1;
    keys.push_back(diff_row_key(*rows, i, in_file));
    kinds.push_back(diff_row_delegate(*rows, i));
  }
  const DiffColors colors = settings().diff_colors;
  const metal::Palette* palette = &palette_.palette();
  const bool looks_changed = colors != shown_colors_ || palette != shown_palette_;
  shown_colors_ = colors;
  shown_palette_ = palette;
  auto looks = std::make_shared<DiffRowLooks>(colors, *palette);
  // The rows' lines point into the parsed output: it stays while rows can still be made.
  std::vector<std::shared_ptr<const std::string>> texts;
  if (has_files())
    for (const auto& f : state_->files)
      if (f.storage && (texts.empty() || texts.back() != f.storage)) texts.push_back(f.storage);
  row_model_.apply_lazy(
      std::move(keys),
      [rows, looks, texts = std::move(texts)](int i) { return QVariant::fromValue(diff_row_view(*rows, static_cast<std::size_t>(i), *looks)); },
      looks_changed, std::move(kinds));
}

QList<DiffRowView> TurnDiffPanel::rows() const {
  if (!has_files()) return {};
  return diff_row_views(state_->files, state_->collapsed, state_->side_by_side, settings().diff_colors,
                        palette_.palette());
}

}  // namespace qc::transcript
