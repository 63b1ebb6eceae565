#include <gtest/gtest.h>

#include <QtQml/QQmlExtensionPlugin>

#include "toolkit/action_handler.h"
#include "toolkit/action_table.h"
#include "toolkit/dispatcher.h"
#include "toolkit/key_map.h"
#include "toolkit/open_popups.h"
#include "toolkit/qml_fixture.h"

Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)

namespace qc::toolkit {
namespace {

#define QC_TEST_ACTION(Name)                                      \
  struct Name final : UnitAction<Name> {                          \
    static constexpr std::string_view kName = "dispatch::" #Name; \
  };
QC_TEST_ACTION(NewThread)
QC_TEST_ACTION(NewTerminal)
QC_TEST_ACTION(Palette)
QC_TEST_ACTION(Undo)
QC_TEST_ACTION(Find)
QC_TEST_ACTION(Dismiss)
QC_TEST_ACTION(Passed)
QC_TEST_ACTION(Bubbled)
QC_TEST_ACTION(Interrupt)
#undef QC_TEST_ACTION

const char* kFixture = R"(
import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

Window {
    width: 480; height: 360
    property string terminalKeys: ""
    property QtObject chatActions: null
    Item {
        objectName: "workspace"
        KeyContext.name: "Workspace"
        anchors.fill: parent
        Item {
            objectName: "chat"
            KeyContext.name: "ChatView"
            Actions.table: chatActions
            width: 240; height: 100
            TextField { objectName: "composer"; width: 240 }
            // A menu that never takes the focus, with one inside it, and a tooltip.
            Popup {
                objectName: "chat-menu"
                contentItem: Item {
                    implicitWidth: 80; implicitHeight: 40
                    Popup { objectName: "chat-submenu"; contentItem: Item { implicitWidth: 40; implicitHeight: 20 } }
                }
            }
            ToolTip { objectName: "chat-tip"; text: "tip"; delay: 0; timeout: -1 }
        }
        Item {
            objectName: "terminal"
            KeyContext.name: "Terminal"
            y: 120; width: 100; height: 100
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                event.accepted = true
                if (event.key < Qt.Key_Shift || event.key > Qt.Key_Alt)  // not the modifiers alone
                    terminalKeys += event.key + ","
            }
        }
        Item { objectName: "plain"; y: 230; width: 10; height: 10 }
        KitTextField { objectName: "kit-field"; y: 250; activeFocusOnTab: true }
        Popup {
            objectName: "palette-popup"
            closePolicy: Popup.CloseOnPressOutside
            contentItem: Item {
                KeyContext.name: "CommandPalette"
                implicitWidth: 200; implicitHeight: 40
                TextField { objectName: "palette-input"; width: 200 }
            }
        }
    }
}
)";

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& r = registry_;
    r.add<NewThread>(), r.add<NewTerminal>(), r.add<Palette>(), r.add<Undo>(), r.add<Find>();
    r.add<Dismiss>(), r.add<Passed>(), r.add<Bubbled>(), r.add<Interrupt>();
    ASSERT_FALSE(map_.add_bindings({
        bind<NewThread>("ctrl-n"),
        bind<Palette>("ctrl-k"),
        bind<Undo>("ctrl-z", "Workspace"),
        bind<Undo>("ctrl-z", "Workspace > Input"),
        bind<Find>("ctrl-f", "ChatView > Input"),
        bind<Dismiss>("escape", "CommandPalette > Input"),
        bind<Interrupt>("escape", "ChatView"),
        bind<NewTerminal>("ctrl-n", "Terminal"),
        bind<NoAction>("ctrl-k", "Terminal"),
        bind<NoAction>("ctrl-z", "Terminal"),
        bind<NoAction>("tab", "Terminal"),
    }));
    ASSERT_TRUE(fx_.ok()) << fx_.error().toStdString();
    install_key_dispatcher(fx_.window(), map_, registry_);
    QQuickItem* workspace = fx_.find("workspace");
    for (ActionTypeId type : {NewThread::static_type_id(), NewTerminal::static_type_id(), Palette::static_type_id(),
                              Dismiss::static_type_id(), Interrupt::static_type_id()})
      add_action_handler(workspace, type, nullptr, [this](const Action& a) {
        seen_.emplace_back(a.name());
        return true;
      });
    add_action_handler(workspace, Undo::static_type_id(), nullptr, [this](const Action& a) {
      seen_.emplace_back(a.name());
      return undo_available_;
    });
    on_action<Find>(fx_.find("chat"), nullptr, [this] {
      seen_.emplace_back(Find::kName);
      return true;
    });
  }

  void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(fx_.window(), k, mods); }
  QString terminal_keys() const { return fx_.window()->property("terminalKeys").toString(); }

  ActionRegistry registry_;
  KeyMap map_;
  test::QmlWindow fx_{kFixture};
  std::vector<std::string> seen_;
  bool undo_available_ = false;
};

TEST_F(Dispatcher, TerminalRowsWinAndMaskingRowsPassKeysThrough) {
  ASSERT_TRUE(fx_.focus("terminal"));
  key(Qt::Key_N, Qt::ControlModifier);
  key(Qt::Key_K, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Tab);
  EXPECT_EQ(seen_, std::vector<std::string>{"dispatch::NewTerminal"});
  // Masked keystrokes and tab arrive as the terminal's own input; the focus stays.
  EXPECT_EQ(terminal_keys(), QString("%1,%2,%3,").arg(Qt::Key_K).arg(Qt::Key_Z).arg(Qt::Key_Tab));
  EXPECT_EQ(fx_.window()->activeFocusItem(), fx_.find("terminal"));
  // Outside the terminal the same keystrokes act.
  ASSERT_TRUE(fx_.focus("plain"));
  key(Qt::Key_N, Qt::ControlModifier);
  key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(seen_, (std::vector<std::string>{"dispatch::NewTerminal", "dispatch::NewThread", "dispatch::Palette"}));
}

TEST_F(Dispatcher, UnhandledUndoFallsThroughToTheTextField) {
  ASSERT_TRUE(fx_.focus("composer"));
  for (char c : std::string("hello")) QTest::keyClick(fx_.window(), c);
  auto* composer = fx_.find("composer");
  ASSERT_EQ(composer->property("text").toString(), "hello");
  undo_available_ = true;
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(composer->property("text").toString(), "hello");  // the thread undo took it
  undo_available_ = false;
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(composer->property("text").toString(), "");  // the field's own undo ran
  EXPECT_EQ(seen_, (std::vector<std::string>{"dispatch::Undo", "dispatch::Undo"}));
  key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(seen_.back(), "dispatch::Find");
}

TEST_F(Dispatcher, ActionsReachOnlyHandlersOnTheFocusPath) {
  ASSERT_TRUE(fx_.focus("terminal"));
  EXPECT_FALSE(dispatch_action(fx_.window(), Find()));
  key(Qt::Key_F, Qt::ControlModifier);  // no ChatView around the terminal: no binding at all
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(terminal_keys(), QString("%1,").arg(Qt::Key_F));
  ASSERT_TRUE(fx_.focus("composer"));
  EXPECT_TRUE(dispatch_action(fx_.window(), Find()));
  EXPECT_EQ(seen_, std::vector<std::string>{"dispatch::Find"});
}

TEST_F(Dispatcher, TablesPassOnAndGlobalListenersBubbleLast) {
  ASSERT_TRUE(fx_.focus("composer"));
  std::vector<std::string> order;
  // A table put on the chat item from QML, one passing Passed on and keeping Bubbled once.
  ActionTable chat;
  int kept = 0;
  chat.on<Passed>([&] {
    order.push_back("chat");
    return false;
  });
  chat.on<Bubbled>([&] {
    order.push_back("chat");
    return kept++ == 0;
  });
  fx_.window()->setProperty("chatActions", QVariant::fromValue<QObject*>(&chat));
  ActionTable outer;
  outer.on<Passed>([&] { order.push_back("workspace"); });  // returns nothing: keeps it
  set_action_table(fx_.find("workspace"), &outer);
  EXPECT_TRUE(dispatch_action(fx_.window(), Passed()));
  EXPECT_EQ(order, (std::vector<std::string>{"chat", "workspace"}));

  order.clear();
  add_action_handler(fx_.find("workspace"), Bubbled::static_type_id(), nullptr, [&](const Action&) {
    order.push_back("workspace");
    return false;
  });
  registry_.add_global_listener<Bubbled>([&](const Action&) { order.push_back("global"); });
  EXPECT_TRUE(dispatch_action(fx_.window(), Bubbled()));  // the chat table keeps the first
  EXPECT_TRUE(dispatch_action(fx_.window(), Bubbled()));
  EXPECT_EQ(order, (std::vector<std::string>{"chat", "chat", "workspace", "global"}));
  EXPECT_FALSE(dispatching_action());

  // Taking the table off the item (or its owner going) leaves the item without it.
  fx_.window()->setProperty("chatActions", QVariant::fromValue<QObject*>(nullptr));
  order.clear();
  EXPECT_TRUE(dispatch_action(fx_.window(), Passed()));
  EXPECT_EQ(order, std::vector<std::string>{"workspace"});
  {
    ActionTable gone;
    gone.on<Passed>([&] { order.push_back("gone"); });
    fx_.window()->setProperty("chatActions", QVariant::fromValue<QObject*>(&gone));
  }
  order.clear();
  EXPECT_TRUE(dispatch_action(fx_.window(), Passed()));
  EXPECT_EQ(order, std::vector<std::string>{"workspace"});
}

TEST_F(Dispatcher, PopupContentKeepsTheContextsOfWhereThePopupIsDeclared) {
  QObject* popup = fx_.find<QObject>("palette-popup");
  ASSERT_TRUE(popup);
  QMetaObject::invokeMethod(popup, "open");
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
  ASSERT_TRUE(fx_.focus("palette-input"));
  std::vector<std::string> names;
  for (const auto& e : context_chain(fx_.find("palette-input"))) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Workspace", "CommandPalette", "Input"}));
  key(Qt::Key_Escape);
  EXPECT_EQ(seen_, std::vector<std::string>{"dispatch::Dismiss"});
}

TEST_F(Dispatcher, OpenPopupsTakeEscapeFirstTopmostFirst) {
  ASSERT_TRUE(fx_.focus("composer"));
  QObject* menu = fx_.find<QObject>("chat-menu");
  QObject* submenu = fx_.find<QObject>("chat-submenu");
  QObject* tip = fx_.find<QObject>("chat-tip");
  ASSERT_TRUE(menu && submenu && tip);
  const auto open = [](QObject* popup) {
    QMetaObject::invokeMethod(popup, "open");
    return QTest::qWaitFor([&] { return popup->property("opened").toBool(); });
  };
  ASSERT_TRUE(open(menu));
  ASSERT_TRUE(open(submenu));
  ASSERT_TRUE(open(tip));
  EXPECT_EQ(open_popups(fx_.window()), (std::vector<QObject*>{submenu, menu}));
  // The keys stayed in the composer, yet each Escape closes one popup and reaches no binding.
  key(Qt::Key_Escape);
  EXPECT_FALSE(submenu->property("visible").toBool());
  EXPECT_TRUE(menu->property("visible").toBool());
  key(Qt::Key_Escape);
  EXPECT_FALSE(menu->property("visible").toBool());
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(fx_.window()->activeFocusItem(), fx_.find("composer"));
  // Only a tooltip is left: Escape is the view's again.
  key(Qt::Key_Escape);
  EXPECT_EQ(seen_, std::vector<std::string>{"dispatch::Interrupt"});
}

TEST_F(Dispatcher, TextInputsCarryTheInputContext) {
  EXPECT_EQ(key_context_of(fx_.find("composer")), "Input");
  EXPECT_EQ(key_context_of(fx_.find("kit-field")), "Input");
  EXPECT_EQ(key_context_of(fx_.find("terminal")), "Terminal");
  EXPECT_EQ(key_context_of(fx_.find("plain")), "");
  set_key_context(fx_.find("plain"), "SettingsView");
  EXPECT_EQ(key_context_of(fx_.find("plain")), "SettingsView");
}

}  // namespace
}  // namespace qc::toolkit
