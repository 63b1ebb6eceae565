// The drawn rows in the accessibility tree: the view is a list, each row in view a list item
// named by its thread's title with a push button for its "Unarchive"; both act as a click does.
#include <QtGui/QAccessibleObject>
#include <QtQuick/QQuickWindow>

#include "ui/settings/archive/archive_rows_view.h"

namespace qc::ui {
namespace {

QRect global_rect(const ArchiveRowsView* view, const QRectF& r) {
  if (!view || !view->window() || r.isEmpty()) return {};
  const QRectF scene = view->mapRectToScene(r);
  // Both corners rounded alike, so that a rectangle inside another stays inside it.
  const QPoint top_left = view->window()->mapToGlobal(QPoint(qRound(scene.left()), qRound(scene.top())));
  return QRect(top_left, QSize(qRound(scene.right()) - qRound(scene.left()), qRound(scene.bottom()) - qRound(scene.top())));
}

QAccessibleInterface* nearest_accessible_parent(QQuickItem* item) {
  for (QQuickItem* at = item ? item->parentItem() : nullptr; at; at = at->parentItem())
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at)) return iface;
  return item && item->window() ? QAccessible::queryAccessibleInterface(item->window()) : nullptr;
}

// A row in view, or its button.
class ArchiveElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ArchiveElementAccessible(ArchiveRowsView* view, QString key, bool button)
      : view_(view), key_(std::move(key)), button_(button) {}

  bool isValid() const override { return box().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window() : nullptr; }
  QAccessibleInterface* parent() const override {
    if (!view_) return nullptr;
    return button_ ? view_->accessible_row(key_) : QAccessible::queryAccessibleInterface(view_.data());
  }
  QAccessibleInterface* child(int index) const override {
    return !button_ && index == 0 && view_ ? view_->accessible_button(key_) : nullptr;
  }
  int childCount() const override { return !button_ && view_ && view_->accessible_button(key_) ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child == this->child(0) ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* b = child(0);
    return b && b->rect().contains(x, y) ? b : nullptr;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const auto b = box();
    if (!b || t != QAccessible::Name) return {};
    return button_ ? b->measured->button_label : view_->row_label(*b);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const auto b = box();
    if (!b) return {};
    const QRectF shown(0, 0, view_->width(), view_->height());
    return global_rect(view_, (button_ ? view_->button_rect(*b) : view_->row_rect(*b)) & shown);
  }
  QAccessible::Role role() const override { return button_ ? QAccessible::Button : QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const auto b = box();
    if (!b || !view_->isVisible()) {
      s.invisible = true;
      s.offscreen = true;
    }
    if (b && button_ && b->measured->button_disabled) s.disabled = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {button_ ? pressAction() : showMenuAction()}; }
  void doAction(const QString& name) override {
    const auto b = box();
    if (!b) return;
    if (button_ && name == pressAction()) view_->press_button(*b);
    if (!button_ && name == showMenuAction()) view_->open_menu(*b, view_->row_rect(*b).center());
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  std::optional<ArchiveBox> box() const { return view_ ? view_->row_of(key_) : std::nullopt; }

  QPointer<ArchiveRowsView> view_;
  QString key_;
  bool button_;
};

}  // namespace

// The view itself: a list of the rows in view.
class ArchiveRowsAccessible : public QAccessibleObject {
 public:
  explicit ArchiveRowsAccessible(ArchiveRowsView* view) : QAccessibleObject(view) {}
  ArchiveRowsView* view() const { return static_cast<ArchiveRowsView*>(object()); }

  QWindow* window() const override { return view()->window(); }
  QAccessibleInterface* parent() const override { return nearest_accessible_parent(view()); }
  QAccessibleInterface* child(int index) const override {
    view()->follow_shown_rows();
    return index >= 0 ? view()->accessible_at(std::size_t(index)) : nullptr;
  }
  int childCount() const override {
    view()->follow_shown_rows();
    return int(view()->accessible_count());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < view()->accessible_count(); ++i)
      if (view()->accessible_at(i) == child) return int(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (std::size_t i = 0; i < view()->accessible_count(); ++i)
      if (QAccessibleInterface* row = view()->accessible_at(i); row && row->rect().contains(x, y)) return row;
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text) const override { return {}; }
  QRect rect() const override { return global_rect(view(), QRectF(0, 0, view()->width(), view()->height())); }
  QAccessible::Role role() const override { return QAccessible::List; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!view()->isVisible()) {
      s.invisible = true;
      s.offscreen = true;
    }
    return s;
  }
};

QAccessibleInterface* ArchiveRowsView::accessible_row(const QString& key) const {
  for (const Accessible& a : accessible_)
    if (a.key == key) return QAccessible::accessibleInterface(a.row);
  return nullptr;
}

QAccessibleInterface* ArchiveRowsView::accessible_button(const QString& key) const {
  for (const Accessible& a : accessible_)
    if (a.key == key) return a.button ? QAccessible::accessibleInterface(a.button) : nullptr;
  return nullptr;
}

QAccessibleInterface* ArchiveRowsView::accessible_at(std::size_t i) const {
  return i < accessible_.size() ? QAccessible::accessibleInterface(accessible_[i].row) : nullptr;
}

void ArchiveRowsView::follow_shown_rows() {
  std::vector<Accessible> now;
  const std::vector<ArchiveBox> shown = isVisible() ? shown_rows() : std::vector<ArchiveBox>{};
  now.reserve(shown.size());
  std::vector<Accessible> old = std::move(accessible_);
  accessible_.clear();
  bool changed = false;
  for (const ArchiveBox& b : shown) {
    auto kept = std::find_if(old.begin(), old.end(), [&b](const Accessible& a) { return a.key == b.key; });
    if (kept != old.end()) {
      now.push_back(*kept);
      kept->key.clear();  // taken
      continue;
    }
    Accessible a;
    a.key = b.key;
    a.row = QAccessible::registerAccessibleInterface(new ArchiveElementAccessible(this, b.key, false));
    if (b.measured && b.measured->button.width() > 0)
      a.button = QAccessible::registerAccessibleInterface(new ArchiveElementAccessible(this, b.key, true));
    now.push_back(a);
    changed = true;
  }
  accessible_ = std::move(now);
  for (const Accessible& a : old) {
    if (a.key.isEmpty()) continue;  // still shown
    changed = true;
    if (a.button) QAccessible::deleteAccessibleInterface(a.button);
    QAccessible::deleteAccessibleInterface(a.row);
  }
  if (changed && QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  }
}

void ArchiveRowsView::drop_accessible() {
  for (const Accessible& a : accessible_) {
    if (a.button) QAccessible::deleteAccessibleInterface(a.button);
    QAccessible::deleteAccessibleInterface(a.row);
  }
  accessible_.clear();
}

void install_archive_rows_accessibility() {
  static const bool installed = [] {
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
      if (auto* view = qobject_cast<ArchiveRowsView*>(object)) return new ArchiveRowsAccessible(view);
      return nullptr;
    });
    return true;
  }();
  (void)installed;
}

}  // namespace qc::ui
