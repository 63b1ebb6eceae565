#pragma once
// A menu model (workspace/thread_menus.h) as a QML list: one row per entry, a submenu as a
// child list made when it is asked for. Choosing an entry hands its action to the owner and
// closes the menu; the model never runs anything itself.

#include <QtCore/QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

#include "workspace/thread_menus.h"

namespace qc::ui {

class MenuListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Menus are built by the workspace view models")
  Q_PROPERTY(int count READ count CONSTANT)
  Q_PROPERTY(qreal minWidth READ min_width CONSTANT)
  Q_PROPERTY(qreal maxWidth READ max_width CONSTANT)
  Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightChanged)

 public:
  enum Role { KindRole = Qt::UserRole + 1, LabelRole, IconRole, EnabledRole, CheckedRole, DangerRole, SubmenuRole, TooltipRole };
  using Choose = std::function<void(const MenuAction&)>;

  MenuListModel(Menu menu, Choose on_choose, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(menu_.entries.size()); }
  qreal min_width() const { return menu_.min_width; }
  qreal max_width() const { return menu_.max_width.value_or(0); }
  const Menu& menu() const { return menu_; }

  // The child list of a submenu row (made once, owned by this model); null for other rows.
  Q_INVOKABLE QObject* submenu(int row);
  // Runs the row's action through the owner when the row is an enabled item; true when it did.
  Q_INVOKABLE bool choose(int row);
  // The menu went away without a choice (Escape, a click outside).
  Q_INVOKABLE void dismiss();

  // Keys: Up, Down, Home, End and the page keys move the highlight over the entries that can act
  // (toolkit::menu_step), enter chooses the highlighted one, escape closes. Enter or Right on a
  // submenu row opens it with the keys in it, on its first entry; Left in a submenu goes back to
  // its row. True when the key was used.
  Q_INVOKABLE bool key(int key);
  int highlighted() const { return highlighted_; }
  Q_INVOKABLE void setHighlighted(int row);

 signals:
  // The menu is done (chosen or dismissed): the view closes it.
  void closed();
  void highlightChanged();
  // Enter or Right on a submenu row: the view opens it and gives it the keys.
  void submenuRequested(int row);
  // Left in a submenu: the view closes it and gives the keys back to the menu above.
  void backRequested();

 private:
  void open_submenu(int row);

  Menu menu_;
  Choose on_choose_;
  std::vector<std::unique_ptr<MenuListModel>> children_;
  MenuListModel* root_ = this;
  int highlighted_ = -1;  // the top menu, which says "closed" for the whole tree
};

}  // namespace qc::ui
