// The completion menu: the active trigger and its candidates, their rows, the keys that move
// and accept, and the "@" index of the thread's folder, listed on the jobs.
#include "ui/chat/view/command_menu_model.h"

#include <QString>
#include <Qt>

#include <algorithm>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/command_menu_rows.h"
#include "ui/chat/view/mention_index.h"

namespace qc::chat {

CommandMenuModel::CommandMenuModel(ChatView& view) : view_(view) {}

std::vector<CommandEntry> CommandMenuModel::commands() const {
  std::vector<CommandEntry> out;
  const Session* session = view_.session();
  const catalog::Catalog* catalog = view_.catalog();
  if (!session || !catalog) return out;
  if (const auto* entry = catalog->entry(session->instance))
    // The user's own commands are their skills: offered under "$" too.
    for (const auto& c : entry->commands) out.push_back({c.name, c.description, c.argument_hint, c.custom});
  return out;
}

std::optional<Trigger> CommandMenuModel::active_trigger() const {
  const std::vector<CommandEntry> cmds = commands();
  TriggerSources sources;
  sources.mention_files = mention_index_ ? &mention_index_->files : nullptr;
  sources.commands = &cmds;
  sources.slash_skills = view_.settings().slash_skills;
  const ComposerModel& composer = view_.composer();
  return chat::active_trigger(composer.text(), composer.cursor_bytes(), dismissed_, sources);
}

void CommandMenuModel::accept_candidate(const Trigger& trigger, const TriggerCandidate& candidate) {
  ComposerModel& composer = view_.composer();
  const Insertion in = chat::accept_candidate(trigger, candidate, composer.cursor_bytes());
  const std::string text = composer.text();
  const std::string next = text.substr(0, in.from) + in.text + text.substr(std::min(in.to, text.size()));
  const int cursor = static_cast<int>(QString::fromStdString(next.substr(0, in.from + in.text.size())).size());
  composer.replace_text(next, cursor);
  selection_ = 0;
  if (in.open_model_picker) view_.set_popover_open(ComposerPopover::Model, true);
  view_.notify();
}

void CommandMenuModel::acceptRow(int index) {
  const auto trigger = active_trigger();
  if (!trigger || index < 0 || static_cast<std::size_t>(index) >= trigger->candidates.size()) return;
  accept_candidate(*trigger, trigger->candidates[static_cast<std::size_t>(index)]);
  emit view_.focusComposer();
}

bool CommandMenuModel::key_down(const KeyPress& k, const Trigger& trigger) {
  if (k.ctrl || k.alt || k.shift) return false;
  const bool up = k.key == Qt::Key_Up, down = k.key == Qt::Key_Down;
  const bool enter = k.key == Qt::Key_Return || k.key == Qt::Key_Enter;
  const std::size_t c = trigger.candidates.size();
  if ((k.key == Qt::Key_Tab || enter) && c > 0) {
    accept_candidate(trigger, trigger.candidates[std::min(selection_, c - 1)]);
    return true;
  }
  if (down && c > 0) {
    selection_ = (selection_ + 1) % c;
    return true;
  }
  if (up && c > 0) {
    selection_ = (selection_ + c - 1) % c;
    return true;
  }
  return false;
}

void CommandMenuModel::dismiss() { dismissed_ = view_.composer().text(); }

void CommandMenuModel::on_text_changed() {
  selection_ = 0;
  if (dismissed_ && *dismissed_ != view_.composer().text()) dismissed_.reset();
  ensure_mention_index();
}

QList<CommandMenuRow> CommandMenuModel::rows() const {
  QList<CommandMenuRow> rows;
  const auto trigger = active_trigger();
  if (!trigger) return rows;
  for (std::size_t i = 0; i < trigger->candidates.size(); ++i) {
    const auto& c = trigger->candidates[i];
    const MenuRowTexts t = command_menu_row(c, trigger->kind);
    CommandMenuRow row;
    row.selected = i == std::min(selection_, trigger->candidates.size() - 1);
    row.mention = c.mention;
    row.icon = QString::fromStdString(t.icon);
    row.prefix = QString::fromStdString(t.prefix);
    row.label = QString::fromStdString(t.name);
    row.description = QString::fromStdString(t.detail);
    row.pill = QString::fromStdString(t.pill);
    row.folder = c.mention && c.is_dir;
    rows.push_back(std::move(row));
  }
  return rows;
}

QString CommandMenuModel::empty_text() const {
  const auto trigger = active_trigger();
  if (!trigger || !trigger->candidates.empty()) return {};
  const bool indexing = mention_index_ && mention_index_->files.empty();
  return QString::fromStdString(chat::menu_empty_text(trigger->kind, indexing));
}

void CommandMenuModel::set_mention_files(std::string root, std::vector<std::string> files) {
  mention_index_ = MentionIndex{std::move(root), std::move(files)};
  view_.notify();
}

void CommandMenuModel::ensure_mention_index() {
  Session* session = view_.session();
  if (!session || !session->commands().runs_here()) return;
  if (view_.composer().text().find('@') == std::string::npos) return;
  if (mention_index_ && mention_index_->root == session->cwd) return;
  const std::string root = session->cwd;
  mention_index_ = MentionIndex{root, {}};
  const std::uint64_t generation = ++mention_generation_;
  auto work = [root] { return list_folder_files(root); };
  auto done = [this, root, generation](std::vector<std::string> files) {
    // A later request, or another folder, replaced this one.
    if (generation != mention_generation_) return;
    mention_index_ = MentionIndex{root, std::move(files)};
    view_.notify();
  };
  if (jobs::Jobs* jobs = view_.jobs())
    jobs->run(this, std::move(work), std::move(done));
  else
    done(work());
}

}  // namespace qc::chat
