#include "ui/terminal/terminal_drawers.h"

#include <QtCore/QTimer>

#include <vector>

#include "session/session.h"
#include "ui/terminal/terminal_view.h"

namespace qc::ui {

std::string close_terminal_question(std::uint32_t number) {
  return "Close terminal \"" + terminal_title(number).toStdString() +
         "\"?\nThis stops the running process and clears its history.";
}

QString terminal_title(std::uint32_t number) { return QStringLiteral("Terminal %1").arg(number); }

std::string clipboard_store_question(std::uint32_t number, const QString& text) {
  // The start shown on one line, with what could steer a terminal or reorder text made visible.
  QString start = text.left(120);
  for (QChar& c : start)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) c = QChar(0xfffd);
  if (text.size() > start.size()) start += QStringLiteral("…");
  return "Copy to the clipboard?\nA program in \"" + terminal_title(number).toStdString() + "\" wants to put " +
         std::to_string(text.size()) + (text.size() == 1 ? " character" : " characters") +
         " on the clipboard: \"" + start.toStdString() + "\"";
}

TerminalDrawers::TerminalDrawers(TerminalDrawerHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {}

TerminalDrawers::~TerminalDrawers() {
  blockSignals(true);  // whoever follows the drawers may be going too
  end_all();
}

TerminalDrawers::Drawer* TerminalDrawers::find(const Session* thread) {
  auto it = drawers_.find(thread);
  return it == drawers_.end() ? nullptr : &it->second;
}

const TerminalDrawers::Drawer* TerminalDrawers::drawer(const Session* thread) const {
  auto it = drawers_.find(thread);
  return it == drawers_.end() ? nullptr : &it->second;
}

TerminalView* TerminalDrawers::view(const Session* thread, std::uint32_t number) const {
  const Drawer* d = drawer(thread);
  if (!d) return nullptr;
  auto it = d->views.find(number);
  return it == d->views.end() ? nullptr : it->second;
}

bool TerminalDrawers::shows_terminals(const Session& thread, const Drawer& d) const {
  return d.open || host_.surface_is_terminal(thread);
}

bool TerminalDrawers::drawer_shown(const Session* thread) const {
  const Drawer* d = drawer(thread);
  return thread && d && d->open && !host_.surface_is_terminal(*thread);
}

bool TerminalDrawers::can_open_terminal() const {
  Session* active = host_.active();
  // A thread a linked machine runs has its folder there while remote terminals are offered.
  return active && host_.working_dir(*active).has_value();
}

void TerminalDrawers::toggle_terminal() {
  if (host_.settings_open()) return;
  Session* active = host_.active();
  if (!active) return;
  if (host_.surface_is_terminal(*active)) {
    host_.clear_terminal_surface(*active);  // the terminals stay
    host_.focus_chat();
    emit changed();
    return;
  }
  if (Drawer* d = find(active); d && d->open) {
    d->open = false;  // the terminals keep running
    host_.focus_chat();
    emit changed();
    return;
  }
  if (!can_open_terminal()) return;
  Drawer& d = drawers_[active];
  d.open = true;
  if (d.layout.terminals().empty())
    ensure_thread_terminal();
  else
    focus_active_terminal();
  emit changed();
}

void TerminalDrawers::ensure_thread_terminal() {
  Session* active = host_.active();
  if (!active) return;
  const bool surface = host_.surface_is_terminal(*active);
  if (surface && !find(active)) drawers_[active].open = false;
  Drawer* d = find(active);
  if (!d || !shows_terminals(*active, *d)) return;  // nothing while the terminals are not shown
  open_terminal(active, d->layout.new_group());
}

void TerminalDrawers::split_terminal(terminal::SplitDirection direction) {
  Session* active = host_.active();
  Drawer* d = active ? find(active) : nullptr;
  if (!d || !shows_terminals(*active, *d)) return;
  const auto [made, number] = d->layout.split(direction);
  if (made) open_terminal(active, number);
}

void TerminalDrawers::open_terminal(Session* thread, std::uint32_t number) {
  const auto folder = host_.working_dir(*thread);
  TerminalView* view = folder && host_.make_view ? host_.make_view(*thread, *folder, terminal_title(number)) : nullptr;
  Drawer* d = find(thread);
  if (!view) {
    // Nothing to show: the number goes back.
    if (d) d->layout.remove(number);
    emit changed();
    return;
  }
  if (!d) {
    drop_view(view);
    return;
  }
  view->setParent(this);
  QPointer<Session> owner(thread);
  // The exit closes the tab once the back end's batch is done: the back end must not go while it
  // hands over its events.
  connect(view, &TerminalView::exited, this, [this, owner, number] { on_exited(owner, number); },
          Qt::QueuedConnection);
  connect(view, &TerminalView::clipboardStoreRequested, this, [this, number, target = QPointer<TerminalView>(view)](
                                                                    const QString& text) {
    if (!host_.ask) return;
    host_.ask(clipboard_store_question(number, text), [target, text] {
      if (target) target->store_clipboard(text);
    });
  });
  connect(view, &TerminalView::addToChat, this, [this, owner](const QString& text) {
    if (owner && host_.add_to_chat) host_.add_to_chat(*owner, text);
  });
  connect(view, &TerminalView::pressed, this, [this, owner, number] {
    if (owner) pane_pressed(owner, number);
  });
  if (auto old = d->views.find(number); old != d->views.end()) drop_view(old->second);
  d->views[number] = view;
  focus_active_terminal();
  emit changed();
}

void TerminalDrawers::on_exited(const QPointer<Session>& thread, std::uint32_t number) {
  // A shell that ends closes its tab at once, without a question.
  if (thread) close_terminal(thread, number, false);
}

void TerminalDrawers::confirm_close_terminal(bool by_number, std::uint32_t number) {
  Session* active = host_.active();
  const Drawer* d = active ? find(active) : nullptr;
  if (!d) return;
  if (!by_number) {
    if (!d->layout.active()) return;
    number = *d->layout.active();
  }
  const auto& all = d->layout.terminals();
  if (std::find(all.begin(), all.end(), number) == all.end()) return;
  QPointer<Session> thread(active);
  QPointer<TerminalDrawers> self(this);
  host_.ask(close_terminal_question(number), [self, thread, number] {
    if (self && thread) self->close_terminal(thread, number, true);
  });
}

void TerminalDrawers::close_terminal(Session* thread, std::uint32_t number, bool refocus) {
  Drawer* d = find(thread);
  if (!d) return;
  if (auto it = d->views.find(number); it != d->views.end()) {
    TerminalView* view = it->second;
    d->views.erase(it);
    drop_view(view);
  }
  d->layout.remove(number);
  const bool gone = d->layout.terminals().empty();
  if (gone) {
    drawers_.erase(thread);
    if (host_.surface_is_terminal(*thread)) host_.clear_terminal_surface(*thread);
  }
  if (thread == host_.active()) {
    focus_after_close(gone);
    if (refocus) {
      // The question's dialog hands the keys on as it closes: set them again once it is done.
      QPointer<Session> same(thread);
      QTimer::singleShot(kRefocusMs, this, [this, same, gone] {
        if (same && same == host_.active()) focus_after_close(gone);
      });
    }
  }
  emit changed();
}

void TerminalDrawers::focus_after_close(bool record_gone) {
  if (record_gone)
    host_.focus_chat();
  else
    focus_active_terminal();
}

void TerminalDrawers::select_terminal(std::uint32_t number) {
  Session* active = host_.active();
  if (Drawer* d = active ? find(active) : nullptr) d->layout.select(number);
  focus_active_terminal();
  emit changed();
}

void TerminalDrawers::pane_pressed(Session* thread, std::uint32_t number) {
  const Drawer* d = find(thread);
  if (d && thread == host_.active() && d->layout.active() == number) return;  // the terminal's own press goes on
  select_terminal(number);
}

void TerminalDrawers::focus_active_terminal() {
  Session* active = host_.active();
  const Drawer* d = active ? find(active) : nullptr;
  if (!d || !d->layout.active()) return;
  if (TerminalView* v = view(active, *d->layout.active())) v->request_focus();
}

void TerminalDrawers::terminal_surface_chosen() {
  Session* active = host_.active();
  if (!active || !can_open_terminal()) return;
  Drawer& d = drawers_[active];
  d.open = false;  // never in both places
  if (d.layout.terminals().empty())
    ensure_thread_terminal();
  else
    focus_active_terminal();
  emit changed();
}

void TerminalDrawers::drop_view(TerminalView* view) {
  view->disconnect(this);
  view->shut_down();  // the shell's terminal closes now
  view->deleteLater();  // views over it let it go first
}

void TerminalDrawers::release(const Session* thread) {
  auto it = drawers_.find(thread);
  if (it == drawers_.end()) return;
  for (auto& [number, view] : it->second.views) drop_view(view);
  drawers_.erase(it);
  emit changed();
}

void TerminalDrawers::release_gone(const std::function<bool(const Session*)>& alive) {
  std::vector<const Session*> gone;
  for (const auto& [thread, d] : drawers_)
    if (!alive(thread)) gone.push_back(thread);
  for (const Session* thread : gone) release(thread);
}

void TerminalDrawers::end_all() {
  for (auto& [thread, d] : drawers_)
    for (auto& [number, view] : d.views) view->hang_up();
  // Every shell had its hang-up: each drop now waits only for its own to end.
  for (auto& [thread, d] : drawers_)
    for (auto& [number, view] : d.views) drop_view(view);
  const bool had = !drawers_.empty();
  drawers_.clear();
  if (had) emit changed();
}

}  // namespace qc::ui
