// The frame's menu and dialogs: the one menu slot (the header's menus and the features'), the one
// confirmation dialog, a feature's dialog, and the commands a chosen thread menu entry runs.
#include <QtQml/QQmlEngine>

#include "ui/workspace/frame_model.h"
#include "ui/workspace/thread_commands.h"
#include "ui/workspace/window_actions.h"
#include "workspace/confirm_prompts.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::ui {

// ---- menus ----

void FrameModel::open_header_menu(Menu menu, QPointF at) {
  QPointer<FrameModel> self(this);
  open_header_menu(std::move(menu), at, [self](const MenuAction& action) {
    if (self) self->run_thread_command(action);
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

void FrameModel::ask(const std::string& message, bool destructive, std::function<void()> yes,
                     std::function<void()> no) {
  QPointer<FrameModel> self(this);
  confirm_.open(
      message, destructive,
      [self, yes = std::move(yes)] {
        if (self && self->workspace_) yes();
      },
      std::move(no));
}

void FrameModel::ask(const std::string& message, bool destructive, std::function<void()> yes,
                     const ConfirmButtons& buttons) {
  QPointer<FrameModel> self(this);
  confirm_.open(
      message, destructive,
      [self, yes = std::move(yes)] {
        if (self && self->workspace_) yes();
      },
      {}, buttons);
}

void FrameModel::show_dialog(QString title, int width, QUrl component, DialogContent* content) {
  dialog_.show(std::move(title), width, std::move(component), content);
}

bool FrameModel::run_thread_command(const MenuAction& action) {
  if (!workspace_) return false;
  Workspace& ws = *workspace_;
  const std::vector<Session*> threads = ws.threads_by_keys(action.threads);
  // The copy entries carry their text; every other command acts on threads that must still exist.
  const bool copies = action.command == MenuCommand::CopyPath || action.command == MenuCommand::CopyBranch ||
                      (action.command == MenuCommand::CopyThreadId && action.text);
  if (threads.empty() && !copies) return false;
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
      return false;
    // The workspace's own thread actions (undoable where they should be).
    case MenuCommand::NewThreadOnBranch:
      ws.thread_actions().new_thread_on_branch(first);
      return true;
    case MenuCommand::PinThread:
      ws.thread_actions().pin_thread(first);
      return true;
    case MenuCommand::UnpinThreads:
      ws.thread_actions().unpin_threads(threads);
      return true;
    case MenuCommand::UnsettleThread:
      ws.thread_actions().unsettle_thread(first);
      return true;
    case MenuCommand::WakeThread:
      ws.thread_actions().wake_thread(first);
      return true;
    case MenuCommand::SnoozeUntil:
      if (!action.time_ms) return false;
      ws.thread_actions().snooze_thread(threads, *action.time_ms);
      return true;
    case MenuCommand::RegenerateTitles:
      return ws.thread_actions().regenerate_titles(threads);
    case MenuCommand::MarkUnread:
      ws.thread_actions().mark_threads_unread(threads);
      return true;
    case MenuCommand::SetAutoSettle:
      first->auto_settle = action.flag;
      first->notify();
      return true;
    case MenuCommand::DiscardDraft:
      ws.thread_actions().discard_draft(first);
      return true;
    // The list's scope is the list's: a menu that offers it answers it.
    case MenuCommand::ToggleProjectFilter:
      return false;
    case MenuCommand::UnpinThread: {
      // Asked here, then unpinned with its undo record.
      auto unpin =
          later([this](const std::vector<Session*>& live) { workspace_->thread_actions().unpin_threads(live); });
      if (settings.confirm_unpin)
        ask(unpin_thread_prompt(first->title), false, unpin);
      else
        unpin();
      return true;
    }
    case MenuCommand::SettleThreads:
      ws.thread_actions().settle_threads(threads);  // a menu closes on its choice: no second press to confirm with
      return true;
    case MenuCommand::CustomSnooze:
      trigger(ChooseSnoozeTime(action.threads));
      return true;
    case MenuCommand::RenameThread:
      trigger(RenameThread(ws.thread_key(first), action.flag));
      return true;
    case MenuCommand::CopyPath:
      if (!action.text) {
        toast("error", "Path unavailable", "This thread does not have a workspace path to copy.");
        return false;
      }
      copy(action.text, "Path copied");
      return true;
    case MenuCommand::CopyThreadPath:
      copy(thread_folder(ws, *first), "Path copied");
      return true;
    case MenuCommand::CopyBranch:
      copy(action.text, "Branch copied");
      return true;
    case MenuCommand::CopyThreadId:
      copy(action.text ? action.text : std::optional<std::string>(first->id), "Thread ID copied");
      return true;
    case MenuCommand::ProjectSettings:
      // The thread menu's entry keeps the window's scope; only the sidebar's scopes it to a project.
      trigger(OpenSettings("General"));
      return true;
    case MenuCommand::ArchiveThread: {
      auto archive = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->thread_actions().archive_thread(s);
      });
      if (settings.confirm_archive)
        ask(archive_thread_prompt(first->title), false, archive);
      else
        archive();
      return true;
    }
    case MenuCommand::ArchiveBySettling: {
      auto archive = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->thread_actions().archive_thread(s);
      });
      if (settings.confirm_archive)
        ask(archive_selection_prompt(threads.size()), false, archive);
      else
        archive();
      return true;
    }
    case MenuCommand::DeleteThreads: {
      auto remove = later([this](const std::vector<Session*>& live) {
        for (Session* s : live) workspace_->delete_thread(s);
      });
      if (settings.confirm_delete)
        ask(delete_threads_prompt(threads.size(), first->title), true, remove, delete_buttons());
      else
        remove();
      return true;
    }
  }
  return false;
}

}  // namespace qc::ui
