// The frame's menus and dialogs: the header's menu slot, the row menus of the sidebar, the one
// confirmation dialog, the custom snooze dialog, and the commands a chosen menu entry runs.
#include <QtQml/QQmlEngine>

#include "ui/workspace/frame_model.h"
#include "ui/workspace/thread_commands.h"
#include "workspace/confirm_prompts.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_status.h"

namespace qc::ui {

// ---- menus ----

void FrameModel::open_header_menu(Menu menu, QPointF at) {
  QPointer<FrameModel> self(this);
  open_header_menu(std::move(menu), at, [self](const MenuAction& action) {
    if (self) self->run(action);
  });
}

void FrameModel::open_header_menu(Menu menu, QPointF at, MenuListModel::Choose on_choose) {
  auto* model = new MenuListModel(std::move(menu), std::move(on_choose));
  QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  // The menu it replaces lives on until its view lets go: its dismissal must not close this one.
  if (header_menu_) disconnect(header_menu_.get(), &MenuListModel::closed, this, &FrameModel::closeHeaderMenu);
  connect(model, &MenuListModel::closed, this, &FrameModel::closeHeaderMenu);
  header_menu_.reset(model);
  header_menu_pos_ = at;
  emit headerMenuChanged();
}

void FrameModel::closeHeaderMenu() {
  if (!header_menu_) return;
  header_menu_.reset();
  emit headerMenuChanged();
  // Typing goes back to the active chat once the choice ran, unless it gave the keys to a view
  // of its own (a rename field, a dialog).
  QMetaObject::invokeMethod(this, &FrameModel::keys_left_nowhere, Qt::QueuedConnection);
}

Menu FrameModel::row_menu(Session& thread, const std::vector<Session*>& selection, bool grouped) const {
  const Workspace& ws = *workspace_;
  const auto now = std::chrono::system_clock::now();
  const auto now_ms =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  if (is_unstarted_draft(thread)) {
    const ThreadMenuFacts f = thread_menu_facts(ws, thread, now_ms);
    std::optional<std::string> scratch;
    if (ws.services().scratch_dir) {
      if (const auto dir = ws.services().scratch_dir()) scratch = dir->string();
    }
    return draft_context_menu(DraftMenuFacts{f.thread, f.folder, f.branch, f.project}, scratch);
  }
  const bool clicked_in = std::find(selection.begin(), selection.end(), &thread) != selection.end();
  std::optional<ProjectFilter> filter;
  if (ws.project_scope) filter = ProjectFilter{ws.project_scope->first, ws.project_scope->second};
  std::vector<ThreadMenuFacts> listed;
  for (Session* s : selection) listed.push_back(thread_menu_facts(ws, *s, now_ms));
  switch (choose_row_menu(clicked_in, listed.size(), grouped)) {
    case RowMenu::Selection:
      return selection_context_menu(listed, snooze_presets());
    case RowMenu::GroupedSelection:
      return grouped_selection_context_menu(listed);
    case RowMenu::GroupedThread:
      return grouped_thread_context_menu(thread_menu_facts(ws, thread, now_ms));
    case RowMenu::Thread:
      break;
  }
  return thread_context_menu(thread_menu_facts(ws, thread, now_ms), true, filter, snooze_presets());
}

void FrameModel::open_row_menu(std::uint64_t thread, const std::vector<std::uint64_t>& selection, bool grouped,
                               QPointF at) {
  if (!workspace_) return;
  Session* s = workspace_->thread_by_key(thread);
  if (!s) return;
  open_header_menu(row_menu(*s, workspace_->threads_by_keys(selection), grouped), at);
}

std::vector<Session*> FrameModel::sessions_of(const MenuAction& action) const {
  std::vector<Session*> out;
  if (!workspace_) return out;
  for (std::uint64_t k : action.threads)
    if (Session* s = workspace_->thread_by_key(k)) out.push_back(s);
  return out;
}

void FrameModel::ask(const std::string& message, bool destructive, std::function<void()> action,
                     const ConfirmButtons& buttons) {
  QPointer<FrameModel> self(this);
  confirm_.open(
      message, destructive,
      [self, action = std::move(action)] {
        if (self && self->workspace_) action();
      },
      {}, buttons);
}

void FrameModel::open_custom_snooze(std::vector<std::uint64_t> threads) {
  QPointer<FrameModel> self(this);
  auto* form = new CustomSnoozeModel(std::chrono::system_clock::now(), [self, threads](auto until) {
    if (!self || !self->workspace_) return;
    const auto ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(until.time_since_epoch()).count());
    MenuAction a{MenuCommand::SnoozeUntil, threads, std::nullopt, std::nullopt, ms, false};
    self->run(a);
  });
  QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
  connect(form, &CustomSnoozeModel::done, this, &FrameModel::closeSnoozeDialog);
  snooze_.reset(form);
  emit snoozeDialogChanged();
}

void FrameModel::closeSnoozeDialog() {
  if (!snooze_) return;
  snooze_.reset();
  emit snoozeDialogChanged();
}

void FrameModel::run(const MenuAction& action) {
  if (!workspace_) return;
  Workspace& ws = *workspace_;
  const std::vector<Session*> threads = sessions_of(action);
  // The copy entries carry their text; every other command acts on threads that must still exist.
  const bool copies = action.command == MenuCommand::CopyPath || action.command == MenuCommand::CopyBranch ||
                      (action.command == MenuCommand::CopyThreadId && action.text);
  if (threads.empty() && !copies) return;
  Session* first = threads.empty() ? nullptr : threads.front();
  const FrameSettings settings = settings_ ? settings_() : FrameSettings{};
  // The guarded actions look their threads up again: one may be gone when "Confirm" comes.
  auto later = [this, keys = action.threads](auto fn) {
    return [this, keys, fn] {
      std::vector<Session*> live;
      for (std::uint64_t k : keys)
        if (Session* s = workspace_->thread_by_key(k)) live.push_back(s);
      if (!live.empty()) fn(live);
    };
  };
  switch (action.command) {
    case MenuCommand::None:
      return;
    // The workspace's own thread actions (undoable where they should be).
    case MenuCommand::NewThreadOnBranch:
    case MenuCommand::PinThread:
    case MenuCommand::UnpinThreads:
    case MenuCommand::UnsettleThread:
    case MenuCommand::WakeThread:
    case MenuCommand::SnoozeUntil:
    case MenuCommand::RegenerateTitles:
    case MenuCommand::MarkUnread:
    case MenuCommand::ToggleProjectFilter:
    case MenuCommand::SetAutoSettle:
    case MenuCommand::DiscardDraft:
      ws.run_menu_action(action);
      return;
    case MenuCommand::UnpinThread: {
      // Asked here, then unpinned with its undo record.
      auto unpin = later([this](const std::vector<Session*>& live) { workspace_->unpin_threads(live); });
      if (settings.confirm_unpin)
        ask(unpin_thread_prompt(first->title), false, unpin);
      else
        unpin();
      return;
    }
    case MenuCommand::SettleThreads:
      ws.settle_threads(threads);  // a menu closes on its choice: no second press to confirm with
      return;
    case MenuCommand::CustomSnooze:
      open_custom_snooze(action.threads);
      return;
    case MenuCommand::RenameThread:
      start_rename(first, action.flag);
      return;
    case MenuCommand::CopyPath:
      if (!action.text) {
        toast("error", "Path unavailable", "This thread does not have a workspace path to copy.");
        return;
      }
      copy(action.text, "Path copied");
      return;
    case MenuCommand::CopyThreadPath:
      copy(thread_folder(ws, *first), "Path copied");
      return;
    case MenuCommand::CopyBranch:
      copy(action.text, "Branch copied");
      return;
    case MenuCommand::CopyThreadId:
      copy(action.text ? action.text : std::optional<std::string>(first->id), "Thread ID copied");
      return;
    case MenuCommand::ProjectSettings:
      // The thread menu's entry keeps the window's scope; only the sidebar's scopes it to a project.
      emit settingsRequested(QStringLiteral("General"), QString());
      return;
    case MenuCommand::ArchiveThread: {
      auto archive = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->archive_thread(s);
      });
      if (settings.confirm_archive)
        ask(archive_thread_prompt(first->title), false, archive);
      else
        archive();
      return;
    }
    case MenuCommand::ArchiveBySettling: {
      auto archive = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->archive_thread(s);
      });
      if (settings.confirm_archive)
        ask(archive_selection_prompt(threads.size()), false, archive);
      else
        archive();
      return;
    }
    case MenuCommand::DeleteThreads: {
      auto remove = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->delete_thread(s);
      });
      if (settings.confirm_delete)
        ask(delete_threads_prompt(threads.size(), first->title), true, remove, delete_buttons());
      else
        remove();
      return;
    }
  }
}

}  // namespace qc::ui
