#include "ui/changes/turn_changes_card.h"

#include "session/session.h"
#include "store/settings_store.h"
#include "ui/changes/diff_panel_rows.h"
#include "ui/changes/diff_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::transcript {

namespace {

QString plus(std::uint64_t n) { return QStringLiteral("+") + QString::fromStdString(format_count(n)); }
QString minus(std::uint64_t n) { return QStringLiteral("\u2212") + QString::fromStdString(format_count(n)); }

}  // namespace

TurnChangesCard::TurnChangesCard(QObject* parent) : QObject(parent) {}

QObject* TurnChangesCard::session_object() const { return session_; }
void TurnChangesCard::set_session_object(QObject* o) { set_session(qobject_cast<Session*>(o)); }

void TurnChangesCard::set_session(Session* session) {
  if (session == session_) return;
  disconnect(folders_);
  session_ = session;
  if (session_) {
    folders_ = connect(session_, &Session::changesFoldersChanged, this, [this](quint64 turn) {
      if (turn == turn_) rebuild();
    });
  }
  reload();
}

void TurnChangesCard::set_turn(int turn) {
  if (turn < 0 || static_cast<std::uint64_t>(turn) == turn_) return;
  turn_ = static_cast<std::uint64_t>(turn);
  reload();
}

void TurnChangesCard::reload() {
  tree_ = changes() ? build_change_tree(changes()->files) : ChangeTree{};
  rebuild();
}

const TurnChanges* TurnChangesCard::changes() const {
  if (!session_) return nullptr;
  for (const auto& [key, changes] : session_->turn_changes)
    if (key == turn_) return &changes;
  return nullptr;
}

void TurnChangesCard::rebuild() {
  Session* s = session_;
  const std::uint64_t turn = turn_;
  shown_ = flatten_change_tree(tree_, [s, turn](const std::string& key) {
    return s && s->changes_folder_expanded(turn, key);
  });
  const auto colors = settings_store::diff_colors();
  const auto& p = palette_.palette();
  const QColor add = metal::to_qcolor(diff_count_color(true, colors, p));
  const QColor del = metal::to_qcolor(diff_count_color(false, colors, p));
  QList<QVariant> views;
  QList<QString> keys;
  for (const auto& r : shown_) {
    ChangeRowView v;
    v.folder = r.kind == ChangeRow::Kind::Folder;
    v.name = QString::fromStdString(r.name);
    v.key = QString::fromStdString(r.key);
    v.indent = 8 + 14 * r.depth;
    if (v.folder) {
      v.chevron = r.expanded ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right");
      v.icon = r.expanded ? QStringLiteral("folder-open") : QStringLiteral("folder");
      v.show_counts = !r.expanded;
      v.name_color = metal::to_qcolor(p.text_secondary);
    } else {
      v.icon = file_icon_name(r.name);
      v.name_color = metal::to_qcolor(p.text_primary);
    }
    v.binary = !r.added || !r.removed;
    if (!v.binary) {
      v.added = plus(*r.added);
      v.removed = minus(*r.removed);
    }
    v.added_color = add;
    v.removed_color = del;
    views.push_back(QVariant::fromValue(v));
    keys.push_back((v.folder ? QStringLiteral("d:") : QStringLiteral("f:")) + v.key);
  }
  rows_.apply(std::move(views), std::move(keys));
  emit changed();
}

QString TurnChangesCard::title() const {
  const std::size_t n = changes() ? changes()->files.size() : 0;
  return QStringLiteral("%1 changed file%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
}

QString TurnChangesCard::added() const { return plus(folder_totals(tree_).first); }
QString TurnChangesCard::removed() const { return minus(folder_totals(tree_).second); }
QColor TurnChangesCard::added_color() const {
  return metal::to_qcolor(diff_count_color(true, settings_store::diff_colors(), palette_.palette()));
}
QColor TurnChangesCard::removed_color() const {
  return metal::to_qcolor(diff_count_color(false, settings_store::diff_colors(), palette_.palette()));
}

bool TurnChangesCard::has_folders() const {
  return std::any_of(shown_.begin(), shown_.end(), [](const ChangeRow& r) { return r.kind == ChangeRow::Kind::Folder; });
}

bool TurnChangesCard::some_folder_open() const {
  return std::any_of(shown_.begin(), shown_.end(),
                     [](const ChangeRow& r) { return r.kind == ChangeRow::Kind::Folder && r.expanded; });
}

QString TurnChangesCard::toggle_all_tooltip() const {
  return some_folder_open() ? QStringLiteral("Collapse all folders") : QStringLiteral("Expand all folders");
}

QString TurnChangesCard::activate(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return {};
  const ChangeRow& r = shown_[static_cast<std::size_t>(row)];
  if (r.kind == ChangeRow::Kind::File) return QString::fromStdString(r.key);
  if (session_) session_->toggle_changes_folder(turn_, r.key);
  return {};
}

void TurnChangesCard::toggleAllFolders() {
  if (!session_) return;
  session_->set_changes_folders(turn_, some_folder_open() ? std::set<std::string>{} : collect_folder_keys(tree_));
}

}  // namespace qc::transcript
