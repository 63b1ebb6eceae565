#include "ui/workspace/menu_list_model.h"

#include <QtQml/QQmlEngine>

#include "toolkit/menu_keys.h"

namespace qc::ui {

MenuListModel::MenuListModel(Menu menu, Choose on_choose, QObject* parent)
    : QAbstractListModel(parent), menu_(std::move(menu)), on_choose_(std::move(on_choose)) {
  children_.resize(menu_.entries.size());
}

int MenuListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant MenuListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const MenuEntry& e = menu_.entries[static_cast<std::size_t>(index.row())];
  switch (role) {
    case KindRole:
      return e.kind == MenuEntry::Kind::Separator ? QStringLiteral("separator")
             : e.kind == MenuEntry::Kind::Submenu ? QStringLiteral("submenu")
                                                  : QStringLiteral("item");
    case LabelRole:
      return QString::fromStdString(e.label);
    case IconRole:
      return QString::fromStdString(e.icon);
    case EnabledRole:
      return e.enabled;
    case CheckedRole:
      return e.checked;
    case DangerRole:
      return e.danger;
    case SubmenuRole:
      return e.kind == MenuEntry::Kind::Submenu;
    case TooltipRole:
      return QString::fromStdString(e.tooltip);
    default:
      return {};
  }
}

QHash<int, QByteArray> MenuListModel::roleNames() const {
  return {{KindRole, "kind"},       {LabelRole, "label"},   {IconRole, "icon"},      {EnabledRole, "enabled"},
          {CheckedRole, "checked"}, {DangerRole, "danger"}, {SubmenuRole, "isSubmenu"},
          {TooltipRole, "tooltip"}};
}

QObject* MenuListModel::submenu(int row) {
  if (row < 0 || row >= count()) return nullptr;
  const auto r = static_cast<std::size_t>(row);
  const MenuEntry& e = menu_.entries[r];
  if (e.kind != MenuEntry::Kind::Submenu || !e.enabled) return nullptr;
  if (!children_[r]) {
    Menu sub;
    sub.min_width = menu_.min_width;
    sub.entries = e.children;
    children_[r] = std::make_unique<MenuListModel>(std::move(sub), on_choose_);
    children_[r]->root_ = root_;
    QQmlEngine::setObjectOwnership(children_[r].get(), QQmlEngine::CppOwnership);
  }
  return children_[r].get();
}

bool MenuListModel::choose(int row) {
  if (row < 0 || row >= count()) return false;
  const MenuEntry& e = menu_.entries[static_cast<std::size_t>(row)];
  if (e.kind != MenuEntry::Kind::Item || !e.enabled) return false;
  const MenuAction action = e.action;  // the owner may drop this menu while it runs
  MenuListModel* root = root_;
  Choose choose = on_choose_;
  emit root->closed();
  if (choose) choose(action);
  return true;
}

void MenuListModel::dismiss() { emit root_->closed(); }

void MenuListModel::open_submenu(int row) {
  auto* child = qobject_cast<MenuListModel*>(submenu(row));
  if (!child) return;  // disabled
  if (child->highlighted_ < 0) child->key(Qt::Key_Home);
  emit submenuRequested(row);
}

void MenuListModel::setHighlighted(int row) {
  if (row < -1 || row >= count() || row == highlighted_) return;
  highlighted_ = row;
  emit highlightChanged();
}

bool MenuListModel::key(int key) {
  if (toolkit::is_menu_walk_key(key)) {
    std::vector<bool> usable;
    usable.reserve(menu_.entries.size());
    for (const MenuEntry& e : menu_.entries) usable.push_back(e.kind != MenuEntry::Kind::Separator && e.enabled);
    setHighlighted(toolkit::menu_step(usable, highlighted_, key));
    return true;
  }
  const bool on_submenu =
      highlighted_ >= 0 && menu_.entries[static_cast<std::size_t>(highlighted_)].kind == MenuEntry::Kind::Submenu;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (highlighted_ < 0) return true;
      if (on_submenu)
        open_submenu(highlighted_);
      else
        choose(highlighted_);
      return true;
    case Qt::Key_Right:
      if (on_submenu) open_submenu(highlighted_);
      return on_submenu;
    case Qt::Key_Left:
      if (root_ == this) return false;
      emit backRequested();
      return true;
    case Qt::Key_Escape:
      dismiss();
      return true;
    default:
      return false;
  }
}

}  // namespace qc::ui
