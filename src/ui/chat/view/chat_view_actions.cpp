// The view's actions (the popovers, stash, find, Escape's cascade) and which popover is open.
#include <QQmlEngine>

#include "actions/actions.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "ui/changes/turn_diff_panel.h"
#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/view/chat_view.h"
#include "ui/pickers/model_picker.h"

namespace qc::chat {

void ChatView::add_actions() {
  using namespace actions;
  for (auto* table : {&actions_, &popover_actions_}) QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
  auto on = [this](auto action, auto fn) {
    actions_.on<decltype(action)>([this, fn] {
      fn();
      notify();
    });
  };
  on(Interrupt(), [this] { interrupt_or_dismiss(); });
  on(ToggleModelPicker(), [this] { toggle_popover(ComposerPopover::Model); });
  on(ComposerEffort(), [this] { toggle_popover(ComposerPopover::Traits); });
  on(ComposerMode(), [this] { toggle_popover(ComposerPopover::Access); });
  on(ComposerBranch(), [this] { toggle_popover(ComposerPopover::Branch); });
  on(ComposerWorkspace(), [this] { toggle_popover(ComposerPopover::Workspace); });
  on(ComposerHost(), [this] { toggle_popover(ComposerPopover::Environment); });
  on(ComposerPreviousWorktree(), [this] { strip_.use_previous_worktree(); });
  on(ComposerStash(), [this] { stash_.stash_composer(); });
  on(FindInThread(), [this] { find_.open(); });
  popover_actions_.on<Interrupt>([this] {
    if (!open_popover_) return false;
    set_popover_open(*open_popover_, false);
    return true;
  });
}

void ChatView::interrupt_or_dismiss() {
  EscapeFacts f;
  f.find_open = find_.is_open();
  f.popover_open = open_popover_.has_value();
  f.stash_open = stash_.is_open();
  f.trigger_active = menu_.active_trigger().has_value();
  f.turn_diff_open = diff_panel_ && diff_panel_->is_open();
  switch (escape_step(f)) {
    case EscapeStep::CloseFind:
      find_.close();
      emit focusComposer();
      break;
    case EscapeStep::ClosePopover:
      open_popover_.reset();
      emit focusComposer();
      break;
    case EscapeStep::CloseStash: stash_.close(); break;
    case EscapeStep::DismissTrigger: menu_.dismiss(); break;
    case EscapeStep::CloseTurnDiff: diff_panel_->close(); break;
    case EscapeStep::Interrupt:
      if (session_) session_->commands().interrupt();
      break;
  }
  notify();
}

void ChatView::toggle_popover(ComposerPopover code) {
  const ControlsFit fit = controls_.fit();
  if (code == ComposerPopover::Traits && fit.reasoning_folded) code = ComposerPopover::Overflow;
  if (code == ComposerPopover::Access && fit.access_folded) code = ComposerPopover::Overflow;
  if ((code == ComposerPopover::Environment || code == ComposerPopover::Workspace) &&
      (!strip_.available() || has_items()))
    return;
  if (code == ComposerPopover::Branch && !strip_.available()) return;
  composer_.unfold();
  if (!open_popover_) {
    set_popover_open(code, true);
  } else if (*open_popover_ == code) {
    open_popover_.reset();
    emit focusComposer();
    notify();
  } else {
    set_popover_open(code, true);
  }
}

void ChatView::set_popover_open(ComposerPopover code, bool open) {
  if (open) {
    open_popover_ = code;
    if (code == ComposerPopover::Model && controls_.model_picker())
      controls_.model_picker()->reset_picker_for_session();
    if (code == ComposerPopover::Branch && session_)
      strip_.branch_picker().open(session_->cwd, session_->worktree_plan.has_value(),
                                  session_->worktree_plan && session_->worktree_plan->from_origin,
                                  !session_->commands().runs_here());
  } else {
    close_popover(code);
  }
  notify();
}

bool ChatView::close_popover(ComposerPopover code) {
  if (open_popover_ != code) return false;
  open_popover_.reset();
  emit focusComposer();
  return true;
}

}  // namespace qc::chat
