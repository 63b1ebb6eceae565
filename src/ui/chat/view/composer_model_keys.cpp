// The composer's actions (Escape's steps of its own, queue editing, plan mode, steering) and
// the keys it takes as input: the stash panel's and the completion menu's while they are open,
// recall, the digits of a waiting question and Enter by the send shortcut.
#include <QQmlEngine>

#include "actions/actions.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/view/chat_view.h"

namespace qc::chat {

void ComposerModel::add_actions() {
  QQmlEngine::setObjectOwnership(&actions_, QQmlEngine::CppOwnership);
  using namespace actions;
  actions_.on<Interrupt>([this] {
    if (!escape()) return false;
    view_.notify();
    return true;
  });
  // The composer's own keys. While the stash panel lists prompts, its Up and Enter are the
  // panel's (on_key_down): these keys pass on to it then.
  const auto stash_listed = [this] { return view_.stash().is_open() && !view_.stash().entries().empty(); };
  actions_.on<ComposerEditLastQueued>([this, stash_listed] {
    Session* session = view_.session();
    if (stash_listed() || !session || session->queue.empty()) return false;
    edit_queued_message(session->queue.size() - 1);
    view_.notify();
    return true;
  });
  actions_.on<ComposerTogglePlan>([this] {
    if (!view_.settings().plan_mode) return false;
    view_.controls().toggle_plan_mode();
    view_.notify();
    return true;
  });
  // The alternate send, or on an empty composer the next queued message into the running turn.
  actions_.on<ComposerSteerQueued>([this, stash_listed] {
    if (stash_listed()) return false;
    Session* session = view_.session();
    if (!session || session->queue.empty() || !text::is_blank(text()))
      send(true);
    else
      steer_next_queued();
    view_.notify();
    return true;
  });
}

bool ComposerModel::keyPress(int key, int modifiers) {
  KeyPress k;
  k.key = key;
  k.ctrl = modifiers & Qt::ControlModifier;
  k.alt = modifiers & Qt::AltModifier;
  k.shift = modifiers & Qt::ShiftModifier;
  k.super = modifiers & Qt::MetaModifier;
  const bool handled = on_key_down(k) || answer_by_digit(k);
  if (handled) view_.notify();
  return handled;
}

bool ComposerModel::answer_by_digit(const KeyPress& k) {
  Session* session = view_.session();
  if (!session || k.ctrl || k.alt || k.shift || k.super || !text().empty()) return false;
  if (k.key < Qt::Key_1 || k.key > Qt::Key_9) return false;
  const auto n = static_cast<std::size_t>(k.key - Qt::Key_0);
  if (view_.facts().question) return false;  // the dock's question card answers these
  for (std::size_t i = 0; i < session->items.size(); ++i) {
    const auto* q = session->items[i].as<item::Question>();
    if (!q || q->answer) continue;
    if (q->options.size() < n) return false;
    session->commands().choose_question_option(i, n - 1);
    return true;
  }
  return false;
}

bool ComposerModel::on_key_down(const KeyPress& k) {
  const bool up = k.key == Qt::Key_Up, down = k.key == Qt::Key_Down;
  const bool enter = k.key == Qt::Key_Return || k.key == Qt::Key_Enter;

  if (view_.stash().key_down(k)) return true;

  if (const auto trigger = view_.menu().active_trigger()) {
    if (view_.menu().key_down(k, *trigger)) return true;
  } else if (!k.ctrl && !k.alt && !k.shift && !k.super && !view_.facts().question && (up || down)) {
    if (recall_history(up)) return true;
  }

  if (enter) return enter_pressed(k.ctrl, k.shift);
  return false;
}

bool ComposerModel::escape() {
  if (view_.stash().is_open()) {
    view_.stash().close();
    return true;
  }
  if (view_.menu().active_trigger()) {
    view_.menu().dismiss();
    return true;
  }
  return false;
}

bool ComposerModel::enter_pressed(bool secondary, bool shift) {
  const Settings s = view_.settings();
  switch (enter_action(s.send_shortcut, text(), secondary, shift)) {
    case EnterAction::LineBreak: return false;
    case EnterAction::Send: send(false); return true;
    case EnterAction::SendAlternate: send(true); return true;
  }
  return false;
}

bool ComposerModel::recall_history(bool up) {
  Session* session = view_.session();
  if (!session) return false;
  const auto outcome = chat::recall_history(history_, text(), up, history_entries(session->items));
  if (outcome.handled && outcome.composer) {
    const auto kept = history_;
    set_text(*outcome.composer);
    history_ = kept;
  }
  return outcome.handled;
}

}  // namespace qc::chat
