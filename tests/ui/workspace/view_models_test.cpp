// The menu list, the confirmation dialog and the frame's drawer height as their owners use them,
// without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/workspace/confirm_dialog.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/menu_list_model.h"

namespace qc::ui {
namespace {

MenuAction pin_action() {
  MenuAction a;
  a.command = MenuCommand::PinThread;
  a.threads = {7};
  return a;
}

Menu sample_menu() {
  Menu m;
  MenuEntry pin;
  pin.label = "Pin thread";
  pin.icon = "pin";
  pin.action = pin_action();
  MenuEntry off = pin;
  off.label = "Archive thread";
  off.enabled = false;
  off.action.command = MenuCommand::ArchiveThread;
  MenuEntry sep;
  sep.kind = MenuEntry::Kind::Separator;
  MenuEntry copy;
  copy.kind = MenuEntry::Kind::Submenu;
  copy.label = "Copy";
  MenuEntry id = pin;
  id.label = "Thread ID";
  id.action.command = MenuCommand::CopyThreadId;
  id.action.text = "t7";
  copy.children.push_back(id);
  m.entries = {pin, off, sep, copy};
  return m;
}

TEST(MenuListModel, RowsChoicesAndSubmenus) {
  std::vector<MenuAction> chosen;
  int closed = 0;
  MenuListModel model(sample_menu(), [&](const MenuAction& a) { chosen.push_back(a); });
  QObject::connect(&model, &MenuListModel::closed, [&] { ++closed; });
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.data(model.index(2), MenuListModel::KindRole).toString(), "separator");
  EXPECT_EQ(model.data(model.index(3), MenuListModel::KindRole).toString(), "submenu");
  EXPECT_FALSE(model.data(model.index(1), MenuListModel::EnabledRole).toBool());

  // The keys walk the rows that can act: End the last, Home the first, Down past the others.
  EXPECT_TRUE(model.key(Qt::Key_End));
  EXPECT_EQ(model.highlighted(), 3);
  EXPECT_TRUE(model.key(Qt::Key_Home));
  EXPECT_EQ(model.highlighted(), 0);
  EXPECT_TRUE(model.key(Qt::Key_Down));
  EXPECT_EQ(model.highlighted(), 3);

  EXPECT_FALSE(model.choose(1));  // disabled
  EXPECT_FALSE(model.choose(2));  // separator
  EXPECT_FALSE(model.choose(3));  // a submenu opens, it runs nothing
  EXPECT_FALSE(model.choose(9));
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(model.submenu(0), nullptr);

  auto* sub = qobject_cast<MenuListModel*>(model.submenu(3));
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub, model.submenu(3));  // made once
  ASSERT_TRUE(sub->choose(0));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].command, MenuCommand::CopyThreadId);
  EXPECT_EQ(chosen[0].text, "t7");
  EXPECT_EQ(closed, 1);  // the whole menu closes

  ASSERT_TRUE(model.choose(0));
  EXPECT_EQ(chosen.back(), pin_action());
  model.dismiss();
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(chosen.size(), 2u);
}

// The keys into and out of a submenu: Enter or Right on its row open it on its first entry, Left
// in it goes back, Left or Right elsewhere is not the menu's.
TEST(MenuListModel, KeysEnterAndLeaveASubmenu) {
  MenuListModel model(sample_menu(), [](const MenuAction&) {});
  std::vector<int> requested;
  QObject::connect(&model, &MenuListModel::submenuRequested, [&](int row) { requested.push_back(row); });
  auto* sub = qobject_cast<MenuListModel*>(model.submenu(3));
  ASSERT_TRUE(sub);
  int back = 0;
  QObject::connect(sub, &MenuListModel::backRequested, [&] { ++back; });

  model.setHighlighted(0);
  EXPECT_FALSE(model.key(Qt::Key_Right));  // an item: nothing to open
  EXPECT_FALSE(model.key(Qt::Key_Left));  // the top menu has nothing to go back to
  EXPECT_TRUE(requested.empty());
  for (const int key : {int(Qt::Key_Right), int(Qt::Key_Return)}) {
    SCOPED_TRACE(key);
    requested.clear();
    sub->setHighlighted(-1);
    model.setHighlighted(3);
    ASSERT_TRUE(model.key(key));
    EXPECT_EQ(requested, std::vector<int>{3});
    EXPECT_EQ(sub->highlighted(), 0);
  }
  EXPECT_TRUE(sub->key(Qt::Key_Left));
  EXPECT_EQ(back, 1);
  EXPECT_EQ(model.highlighted(), 3);  // the row stays highlighted
}

TEST(ConfirmDialog, ConfirmRunsOnceAndCancelRunsNothing) {
  ConfirmDialogModel dialog;
  int runs = 0;
  dialog.open("Delete thread \"A\"?", true, [&] { ++runs; });
  EXPECT_TRUE(dialog.is_open());
  EXPECT_EQ(dialog.title(), "Delete thread \"A\"?");
  EXPECT_EQ(dialog.description(), "This action requires your confirmation.");
  EXPECT_TRUE(dialog.destructive());
  dialog.confirm();
  dialog.confirm();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(dialog.is_open());

  dialog.open("Unpin thread \"B\"?\nThis will move the thread out of your pinned section.", false, [&] { ++runs; });
  EXPECT_EQ(dialog.title(), "Unpin thread \"B\"?");
  EXPECT_EQ(dialog.description(), "This will move the thread out of your pinned section.");
  EXPECT_FALSE(dialog.destructive());
  dialog.cancel();
  dialog.confirm();
  EXPECT_EQ(runs, 1);

  // A new question replaces one still open, whose action never runs.
  dialog.open("First?", false, [&] { runs += 10; });
  dialog.open("Second?", false, [&] { runs += 100; });
  dialog.confirm();
  EXPECT_EQ(runs, 101);
}

// A question whose Cancel is an answer: exactly one of the two runs, once; a replaced one runs neither.
TEST(ConfirmDialog, CancelAnswersWhenTheQuestionHasANo) {
  ConfirmDialogModel dialog;
  int yes = 0, no = 0;
  dialog.open("Delete the worktree too?", true, [&] { ++yes; }, [&] { ++no; });
  dialog.cancel();
  dialog.cancel();
  dialog.confirm();
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 1);
  dialog.open("Delete the worktree too?", true, [&] { ++yes; }, [&] { ++no; });
  dialog.confirm();
  dialog.cancel();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 1);
  dialog.open("First?", false, [&] { yes += 10; }, [&] { no += 10; });
  dialog.open("Second?", false, [&] { yes += 100; });
  dialog.cancel();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 1);
}

// The stored height as the drawer shows it: as its panel's rule fits it into the window, and as
// stored without a panel that has one.
TEST(FrameModel, TheDrawerShowsItsStoredHeightAsItsPanelFitsIt) {
  FrameModel frame{WindowServices{}};
  frame.window_state().set_drawer_height(700);
  frame.set_viewport_height(1000);
  EXPECT_EQ(frame.drawer_height(), 700);
  Panel drawer;
  drawer.id = "drawer";
  drawer.slot = Slot::BottomDrawer;
  drawer.height = [](qreal wanted, qreal window) { return std::min(wanted, window / 2); };
  frame.add_panel(std::move(drawer));
  EXPECT_EQ(frame.drawer_height(), 500);
  frame.set_viewport_height(2000);
  EXPECT_EQ(frame.drawer_height(), 700);
}

}  // namespace
}  // namespace qc::ui
