// The view's actions (the popovers, stash, find, Escape's cascade), the composer's actions
// (queue editing, plan mode, steering) and the keys the composer takes as input: the stash
// panel, the completion menu, recall, Enter by the send shortcut.
#include <QQmlEngine>
#include <QTextCursor>

#include "actions/actions.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/view/chat_view.h"

#include "ui/changes/turn_diff_panel.h"
#include "ui/pickers/model_picker.h"

namespace qc::chat {

void ChatView::add_actions() {
  using namespace actions;
  for (auto* table : {&actions_, &composer_actions_, &popover_actions_})
    QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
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
  on(ComposerPreviousWorktree(), [this] { use_previous_worktree(); });
  on(ComposerStash(), [this] { stash_composer(); });
  on(FindInThread(), [this] { open_find(); });
  composer_actions_.on<Interrupt>([this] {
    if (!composer_escape()) return false;
    notify();
    return true;
  });
  // The composer's own keys. While the stash panel lists prompts, its Up and Enter are the
  // panel's (on_key_down): these keys pass on to it then.
  const auto stash_listed = [this] { return stash_open_ && !stash_.empty(); };
  composer_actions_.on<ComposerEditLastQueued>([this, stash_listed] {
    if (stash_listed() || !session_ || session_->queue.empty()) return false;
    edit_queued_message(session_->queue.size() - 1);
    notify();
    return true;
  });
  composer_actions_.on<ComposerTogglePlan>([this] {
    if (!settings_().plan_mode) return false;
    toggle_plan_mode();
    notify();
    return true;
  });
  // The alternate send, or on an empty composer the next queued message into the running turn.
  composer_actions_.on<ComposerSteerQueued>([this, stash_listed] {
    if (stash_listed()) return false;
    if (!session_ || session_->queue.empty() || !text::is_blank(composer_text()))
      send_composer(true);
    else
      steer_next_queued();
    notify();
    return true;
  });
  popover_actions_.on<Interrupt>([this] {
    if (!open_popover_) return false;
    set_popover_open(*open_popover_, false);
    return true;
  });
}

bool ChatView::keyPress(int key, int modifiers) {
  KeyPress k;
  k.key = key;
  k.ctrl = modifiers & Qt::ControlModifier;
  k.alt = modifiers & Qt::AltModifier;
  k.shift = modifiers & Qt::ShiftModifier;
  k.super = modifiers & Qt::MetaModifier;
  const bool handled = on_key_down(k) || answer_by_digit(k);
  if (handled) notify();
  return handled;
}

bool ChatView::answer_by_digit(const KeyPress& k) {
  if (!session_ || k.ctrl || k.alt || k.shift || k.super || !composer_text().empty()) return false;
  if (k.key < Qt::Key_1 || k.key > Qt::Key_9) return false;
  const auto n = static_cast<std::size_t>(k.key - Qt::Key_0);
  if (facts().question) return false;  // the dock's question card answers these
  for (std::size_t i = 0; i < session_->items.size(); ++i) {
    const auto* q = session_->items[i].as<item::Question>();
    if (!q || q->answer) continue;
    if (q->options.size() < n) return false;
    session_->commands().choose_question_option(i, n - 1);
    return true;
  }
  return false;
}

bool ChatView::on_key_down(const KeyPress& k) {
  const bool up = k.key == Qt::Key_Up, down = k.key == Qt::Key_Down;
  const bool enter = k.key == Qt::Key_Return || k.key == Qt::Key_Enter;
  const bool tab = k.key == Qt::Key_Tab;
  const bool backspace = k.key == Qt::Key_Backspace;

  // The stash panel's keys.
  if (stash_open_) {
    const std::size_t n = stash_.size();
    if (up && n > 0) {
      stash_selection_ = (stash_selection_ + 1) % n;
      return true;
    }
    if (down && n > 0) {
      stash_selection_ = (stash_selection_ + n - 1) % n;
      return true;
    }
    if (enter && n > 0) {
      restore_stashed_prompt(std::min(stash_selection_, n - 1));
      return true;
    }
    if (backspace && k.ctrl && n > 0) {
      delete_stashed_prompt(std::min(stash_selection_, n - 1));
      return true;
    }
  }

  // The completion menu.
  const auto trigger = active_trigger();
  if (trigger) {
    if (!k.ctrl && !k.alt && !k.shift) {
      const std::size_t c = trigger->candidates.size();
      if ((tab || enter) && c > 0) {
        accept_candidate(*trigger, trigger->candidates[std::min(menu_selection_, c - 1)]);
        return true;
      }
      if (down && c > 0) {
        menu_selection_ = (menu_selection_ + 1) % c;
        return true;
      }
      if (up && c > 0) {
        menu_selection_ = (menu_selection_ + c - 1) % c;
        return true;
      }
    }
  } else if (!k.ctrl && !k.alt && !k.shift && !k.super && !facts().question && (up || down)) {
    if (recall_history(up)) return true;
  }

  if (enter) return enter_pressed(k.ctrl, k.shift);
  return false;
}

bool ChatView::composer_escape() {
  if (stash_open_) {
    stash_open_ = false;
    return true;
  }
  if (active_trigger()) {
    dismissed_trigger_ = composer_text();
    return true;
  }
  return false;
}

bool ChatView::enter_pressed(bool secondary, bool shift) {
  const Settings s = settings_();
  switch (enter_action(s.send_shortcut, composer_text(), secondary, shift)) {
    case EnterAction::LineBreak: return false;
    case EnterAction::Send: send_composer(false); return true;
    case EnterAction::SendAlternate: send_composer(true); return true;
  }
  return false;
}

std::optional<Trigger> ChatView::active_trigger() const {
  const std::vector<CommandEntry> cmds = commands();
  TriggerSources sources;
  sources.mention_files = mention_index_ ? &mention_index_->files : nullptr;
  sources.commands = &cmds;
  sources.slash_skills = settings_().slash_skills;
  return chat::active_trigger(composer_text(), cursor_bytes(), dismissed_trigger_, sources);
}

void ChatView::accept_candidate(const Trigger& trigger, const TriggerCandidate& candidate) {
  const Insertion in = chat::accept_candidate(trigger, candidate, cursor_bytes());
  const std::string text = composer_text();
  const std::string next = text.substr(0, in.from) + in.text + text.substr(std::min(in.to, text.size()));
  const int cursor = static_cast<int>(QString::fromStdString(next.substr(0, in.from + in.text.size())).size());
  doc_->setPlainText(QString::fromStdString(next));
  cursor_ = cursor;
  emit cursorRequested(cursor_);
  menu_selection_ = 0;
  if (in.open_model_picker) set_popover_open(ComposerPopover::Model, true);
  notify();
}

void ChatView::acceptMenuRow(int index) {
  const auto trigger = active_trigger();
  if (!trigger || index < 0 || static_cast<std::size_t>(index) >= trigger->candidates.size()) return;
  accept_candidate(*trigger, trigger->candidates[static_cast<std::size_t>(index)]);
  emit focusComposer();
}

bool ChatView::recall_history(bool up) {
  if (!session_) return false;
  const auto outcome = chat::recall_history(history_, composer_text(), up, history_entries(session_->items));
  if (outcome.handled && outcome.composer) {
    const auto kept = history_;
    set_composer_text(*outcome.composer);
    history_ = kept;
  }
  return outcome.handled;
}

void ChatView::interrupt_or_dismiss() {
  EscapeFacts f;
  f.find_open = find_.has_value();
  f.popover_open = open_popover_.has_value();
  f.stash_open = stash_open_;
  f.trigger_active = active_trigger().has_value();
  f.turn_diff_open = diff_panel_ && diff_panel_->is_open();
  switch (escape_step(f)) {
    case EscapeStep::CloseFind:
      find_.reset();
      emit focusComposer();
      break;
    case EscapeStep::ClosePopover:
      open_popover_.reset();
      emit focusComposer();
      break;
    case EscapeStep::CloseStash: stash_open_ = false; break;
    case EscapeStep::DismissTrigger: dismissed_trigger_ = composer_text(); break;
    case EscapeStep::CloseTurnDiff: diff_panel_->close(); break;
    case EscapeStep::Interrupt:
      if (session_) session_->commands().interrupt();
      break;
  }
  notify();
}

void ChatView::toggle_popover(ComposerPopover code) {
  const ControlsFit fit = controls_fit();
  if (code == ComposerPopover::Traits && fit.reasoning_folded) code = ComposerPopover::Overflow;
  if (code == ComposerPopover::Access && fit.access_folded) code = ComposerPopover::Overflow;
  if ((code == ComposerPopover::Environment || code == ComposerPopover::Workspace) &&
      (!strip_available() || has_items()))
    return;
  if (code == ComposerPopover::Branch && !strip_available()) return;
  composer_collapsed_ = false;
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
    if (code == ComposerPopover::Model && model_picker_) model_picker_->reset_picker_for_session();
    if (code == ComposerPopover::Branch && session_)
      branch_picker_.open(session_->cwd, session_->worktree_plan.has_value(),
                          session_->worktree_plan && session_->worktree_plan->from_origin,
                          !session_->commands().runs_here());
  } else if (open_popover_ == code) {
    open_popover_.reset();
    emit focusComposer();
  }
  notify();
}

void ChatView::toggle_plan_mode() {
  if (!session_) return;
  session_->commands().toggle_plan_mode();
  notify();
}

void ChatView::chooseOverflowRow(const QString& id) {
  if (!session_) return;
  if (id == QLatin1String("mode-chat")) {
    session_->commands().set_plan_mode(false);
  } else if (id == QLatin1String("mode-plan")) {
    session_->commands().set_plan_mode(true);
  } else if (id.startsWith(QLatin1String("overflow-access-"))) {
    const auto mode = enum_from_text<PermissionMode>(id.mid(16).toStdString());
    if (!mode) return;
    session_->commands().choose_access_mode(*mode);
  }
  notify();
}

void ChatView::stop() {
  if (session_) session_->commands().interrupt();
  notify();
}

}  // namespace qc::chat
