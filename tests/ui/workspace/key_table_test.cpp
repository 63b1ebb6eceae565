// Every row of the key table pressed in the real workspace window: the program's key table and
// dispatcher, the frame, sidebar, palette and chat views as the main window hosts them, over a
// real workspace and git repository. Each row names its key, where the keys are and what its
// handler does; rows whose view is not hosted yet (the terminal drawer, the settings window)
// reach stand-ins that record what arrives.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <QtQuickTest/quicktest.h>
#include <QTest>

#include "agents/core/message_sink.h"
#include "git/runner.h"
#include "toolkit/action_handler.h"
#include "toolkit/key_context.h"
#include "toolkit/keystroke.h"
#include "ui/chat/view/chat_view.h"
#include "ui/metal/qml_scene.h"
#include "ui/sidebar/sidebar_fixture.h"
#include "ui/workspace/frame_model.h"
#include "workspace/thread_status.h"

namespace qc::ui {
namespace {

using metal::testing::QmlScene;
using namespace qc::actions;

// The main window's root as the program makes it, with stand-ins for the views still to come:
// a terminal that takes every key it is given, and a settings view with a search field.
const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Quorline.Toolkit
import Quorline.Workspace

Window {
    width: 1200; height: 800
    Workspace {
        anchors.fill: parent
        KeyContext.name: "Workspace"
        focus: true
        Item {
            objectName: "terminal-stand-in"
            KeyContext.name: "Terminal"
            width: 10; height: 10
            property string input: ""
            Keys.onPressed: (event) => {
                event.accepted = true
                if (event.key < Qt.Key_Shift || event.key > Qt.Key_Alt)  // not the modifiers alone
                    input += event.key + ","
            }
        }
        Item {
            objectName: "settings-stand-in"
            KeyContext.name: "SettingsView"
            y: 10; width: 10; height: 10
            TextField { objectName: "settings-search"; width: 10 }
        }
    }
}
)QML";

// An agent that takes every message, so an interrupt has someone to go to.
struct QuietAgent : MessageSink {
  bool send(std::string) override { return true; }
};

std::filesystem::path fake_editor(const std::filesystem::path& dir) {
  const auto script = dir / "code";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir / "code.opened").string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

enum class Keys {
  Composer,
  ChatView,
  Workspace,
  Palette,
  SidebarSearch,
  ScopePicker,
  HeaderRename,
  SidebarRename,
  Terminal,
  Settings
};

class KeyTable : public sidebar::test::SidebarFixture {
 protected:
  std::filesystem::path app = root.path() / "app";
  std::filesystem::path bin = root.path() / "bin";
  Worktree old_tree{root.path() / "wt-old", "feat/old", app};
  std::unique_ptr<QmlScene> scene;
  FrameModel* frame = nullptr;
  Session* t1 = nullptr;
  Session* t2 = nullptr;
  std::vector<QString> copied_text;
  Settings settings_now;
  int quits = 0;
  std::vector<toolkit::ActionTypeId> stand_in_actions;

  void SetUp() override {
    std::filesystem::create_directories(app);
    std::filesystem::create_directories(old_tree.root);
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(root.path() / "scratch");
    git::RunOptions quiet;
    ASSERT_TRUE(git::run(app.string(), {"init", "-q", "-b", "main"}, quiet));
    ASSERT_TRUE(git::run(
        app.string(),
        {"-c", "user.name=t", "-c", "user.email=t@example.com", "commit", "-q", "--allow-empty", "-m", "start"},
        quiet));
    AppState state;
    state.projects = {{app, "app", 1}};
    write_state(state);
    write_thread(qc::test::thread_record("t1", app.string()));
    write_thread(qc::test::thread_record("t2", app.string()));
    SavedThread old = qc::test::thread_record("old", app.string());
    old.worktree = old_tree;
    write_thread(old);

    const auto editor = fake_editor(bin);
    WorkspaceServices s = services();
    s.find_program = [editor](const std::vector<std::string>& names) -> std::optional<std::filesystem::path> {
      for (const auto& n : names)
        if (n == "code") return editor;
      return std::nullopt;
    };
    s.editor_setting = [] { return std::optional<std::string>(); };
    s.scratch_dir = [this] { return std::optional<std::filesystem::path>(root.path() / "scratch"); };
    ws = std::make_unique<Workspace>(app.string(), std::move(s));
    ws->start();
    jobs.wait_idle();
    ASSERT_TRUE(ws->is_ready());
    // The project's git facts arrive from the jobs.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          jobs.wait_idle();
          return ws->projects()[*ws->find_project(app.string())].git.has_value();
        },
        5000));
    t1 = ws->find_thread("t1");
    t2 = ws->find_thread("t2");
    ASSERT_TRUE(t1 && t2);
    model = std::make_unique<sidebar::SidebarModel>(*ws, sidebar_services());

    bound_keys.registry.add_global_listener<Quit>([this](const toolkit::Action&) { ++quits; });
    scene = std::make_unique<QmlScene>(kScene, QUrl(QStringLiteral("qrc:/test/KeyTable.qml")), nullptr,
                                       [this](QQmlEngine& engine) { bound_keys.label(engine); });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
    bound_keys.dispatch(scene->window());
    QQuickItem* view = item("workspace");
    frame = qobject_cast<FrameModel*>(view->property("frame").value<QObject*>());
    ASSERT_TRUE(frame);
    frame->set_settings([] { return FrameSettings{}; });
    frame->set_clipboard([this](const QString& t) { copied_text.push_back(t); });
    palette::PaletteServices palette;
    palette.settings = [this] { return settings_now; };
    palette.change_settings = [this](const std::function<void(Settings&)>& change) { change(settings_now); };
    palette.key_map = &bound_keys.map;
    frame->set_palette_services(std::move(palette));
    view->setProperty("workspace", QVariant::fromValue<QObject*>(ws.get()));
    view->setProperty("sidebar", QVariant::fromValue<QObject*>(model.get()));
    model->rebuild();
    record<NewTerminal, SplitTerminal, SplitTerminalVertical, CloseTerminal, TerminalCopy, TerminalPaste>(
        item("terminal-stand-in"));
    record<CloseSettings>(item("settings-stand-in"));
    settle();
  }
  void TearDown() override {
    scene.reset();
    SidebarFixture::TearDown();
  }

  template <typename... A>
  void record(QQuickItem* stand_in) {
    ASSERT_TRUE(stand_in);
    (toolkit::add_action_handler(stand_in, A::static_type_id(), nullptr,
                                 [this](const toolkit::Action& a) {
                                   stand_in_actions.push_back(a.type_id());
                                   return true;
                                 }),
     ...);
  }

  void settle() {
    QTest::qWait(20);
    (void)QQuickTest::qWaitForPolish(scene->window());
  }
  QQuickItem* item(const char* name) const { return scene->item(QString::fromLatin1(name)); }
  QQuickItem* focused() const { return scene->window()->activeFocusItem(); }

  // The chat view of the active thread, the one that takes the keys.
  QQuickItem* chat_item() const { return find_chat(scene->window()->contentItem()); }
  QQuickItem* find_chat(QQuickItem* at) const {
    if (at->objectName() == "chat-view" && at->isVisible() && at->property("session").value<QObject*>() == ws->active())
      return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find_chat(child)) return found;
    return nullptr;
  }
  chat::ChatView* chat() const {
    QQuickItem* v = chat_item();
    return v ? qobject_cast<chat::ChatView*>(v->property("model").value<QObject*>()) : nullptr;
  }
  // The composer (or any item) of the active view, by name.
  QQuickItem* in_chat(const char* name) const {
    QQuickItem* v = chat_item();
    return v ? find_named(v, name) : nullptr;
  }
  static QQuickItem* find_named(QQuickItem* at, const char* name) {
    if (at->objectName() == QLatin1String(name)) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find_named(child, name)) return found;
    return nullptr;
  }

  void show(Session* s) {
    ws->focus_thread(*ws->project_of(s), s);
    settle();
  }
  // A just-made draft: no agent program runs here, so its failed start is taken back.
  Session* fresh_draft() {
    Session* d = ws->new_draft(*ws->find_project(app.string()));
    d->items.clear();
    d->status = SessionStatus::Starting;
    emit ws->changed();
    settle();
    return d;
  }
  std::set<const Session*> threads_now() const {
    std::set<const Session*> out;
    for (const Session* s : ws->threads()) out.insert(s);
    return out;
  }
  std::uint64_t active_key() const { return ws->active() ? ws->thread_key(ws->active()) : 0; }

  // Puts the keys where a row's handler lives; false when the element is not there to take them.
  bool put_keys(Keys where) {
    QQuickItem* target = nullptr;
    switch (where) {
      case Keys::Composer:
        QMetaObject::invokeMethod(item("workspace"), "focusChat");
        settle();
        return focused() && focused()->objectName() == "composer-input";
      case Keys::ChatView: target = chat_item(); break;
      case Keys::Workspace: target = item("workspace"); break;
      case Keys::Palette: settle(); return focused() && focused()->objectName() == "palette-query";
      case Keys::SidebarSearch: target = item("sidebar-search"); break;
      case Keys::ScopePicker: settle(); return focused() && focused()->objectName() == "scope-search";
      case Keys::HeaderRename: settle(); return focused() && focused()->objectName() == "thread-rename-input";
      case Keys::SidebarRename: settle(); return focused() && focused()->objectName() == "rename-input";
      case Keys::Terminal: target = item("terminal-stand-in"); break;
      case Keys::Settings: target = item("settings-search"); break;
    }
    if (!target) return false;
    target->forceActiveFocus();
    settle();
    return focused() == target;
  }

  // The state every row starts from, put back after the row before it.
  void reset() {
    frame->closePalette();
    if (frame->settings_open()) frame->toggleSettings();
    if (frame->renaming()) frame->cancelRename();
    model->dismissSearch();
    if (model->scope_picker_open()) model->dismissScopePicker();
    model->cancelRename();
    while (ws->undo_thread_action()) {}
    t1->status = SessionStatus::Idle;
    t1->interrupt_requested = false;
    t1->settled = false;
    t1->pinned = false;
    t2->settled = false;
    show(t1);
    frame->closeRailSurface();
    if (!frame->sidebar_open()) frame->toggleSidebar();
    if (!frame->project_panel_shown()) frame->toggleProjectPanel();
    if (frame->terminal_drawer_open()) frame->toggleTerminalDrawer();
    if (chat::ChatView* v = chat()) {
      for (int i = 0; i < 3 && (v->find_open() || v->open_popover()); ++i) v->actions()->run(Interrupt());
      v->set_composer_text("");
    }
    copied_text.clear();
    stand_in_actions.clear();
    quits = 0;
    item("terminal-stand-in")->setProperty("input", QString());
    settle();
  }
  // Nothing is open or changed: a key that reached no handler left the window as it was.
  void expect_untouched() {
    EXPECT_FALSE(frame->palette_open());
    EXPECT_FALSE(frame->settings_open());
    EXPECT_FALSE(frame->renaming());
    EXPECT_EQ(frame->surface_value(), -1);
    EXPECT_TRUE(frame->sidebar_open());
    EXPECT_TRUE(frame->project_panel_shown());
    EXPECT_FALSE(frame->terminal_drawer_open());
    EXPECT_EQ(ws->active(), t1);
    EXPECT_FALSE(t1->settled || t1->pinned);
    EXPECT_TRUE(copied_text.empty());
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(chat());
    EXPECT_FALSE(chat()->open_popover());
    EXPECT_FALSE(chat()->find_open());
    EXPECT_TRUE(model->search_text().isEmpty());
  }
  QString terminal_input() const { return item("terminal-stand-in")->property("input").toString(); }
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const auto kCtrl = Qt::ControlModifier;
const auto kShift = Qt::ShiftModifier;
const auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const auto kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
const auto kCtrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

TEST_F(KeyTable, EveryRowReachesItsHandler) {
  struct Row {
    int row;  // its place in the key table, from 1
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    Keys where;
    std::function<void()> before;  // the state the handler acts on
    std::function<void()> effect;  // what the handler did
  };
  std::set<const Session*> threads_before;
  const auto new_thread_shown = [&] { EXPECT_EQ(threads_before.count(ws->active()), 0u) << "a new thread is shown"; };
  const auto note_threads = [&] { threads_before = threads_now(); };
  const auto something_to_undo = [&] {
    ws->settle_threads({t2});
    ASSERT_TRUE(t2->settled);
  };
  std::vector<NavEntry> order;
  const auto from_second = [&] {
    order = frame->thread_order();
    ASSERT_GE(order.size(), 3u);
    Session* second = ws->thread_by_key(order[1].thread);
    ASSERT_TRUE(second);
    show(second);
  };
  const auto popover_is = [&](chat::ComposerPopover want) {
    return [&, want] {
      ASSERT_TRUE(chat());
      EXPECT_EQ(chat()->open_popover(), want);
    };
  };
  Session* draft = nullptr;
  const auto on_a_draft = [&] {
    draft = fresh_draft();
    ASSERT_EQ(ws->active(), draft);
  };
  const auto in_stand_in = [&](toolkit::ActionTypeId want) {
    return [&, want] {
      ASSERT_EQ(stand_in_actions.size(), 1u);
      EXPECT_EQ(stand_in_actions[0], want);
      EXPECT_EQ(terminal_input(), "") << "the action took the key";
      expect_untouched();
    };
  };
  const auto typed_in_terminal = [&](Qt::Key key) {
    return [&, key] {
      EXPECT_TRUE(stand_in_actions.empty());
      EXPECT_EQ(terminal_input(), QString::number(key) + ",") << "the key is the terminal's input";
      expect_untouched();
    };
  };
  const std::vector<Row> rows = {
      {1, Qt::Key_B, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_FALSE(frame->sidebar_open()); }},
      {2, Qt::Key_K, kCtrl, Keys::Composer, nullptr,
       [&] {
         ASSERT_TRUE(frame->command_palette());
         EXPECT_EQ(frame->command_palette()->current_page().kind, palette::PalettePage::Kind::Root);
       }},
      {3, Qt::Key_N, kCtrl, Keys::Composer, note_threads, new_thread_shown},
      {4, Qt::Key_O, kCtrlShift, Keys::Composer, note_threads, new_thread_shown},
      {5, Qt::Key_N, kCtrlShift, Keys::Composer, note_threads, new_thread_shown},
      {6, Qt::Key_N, kCtrlAlt, Keys::Composer, note_threads,
       [&] {
         new_thread_shown();
         const auto project = ws->project_of(ws->active());
         ASSERT_TRUE(project);
         EXPECT_EQ(ws->projects()[*project].name, "No project");
       }},
      {7, Qt::Key_BracketLeft, kCtrlShift, Keys::Composer, from_second,
       [&] { EXPECT_EQ(active_key(), order[0].thread); }},
      {8, Qt::Key_BracketRight, kCtrlShift, Keys::Composer, from_second,
       [&] { EXPECT_EQ(active_key(), order[2].thread); }},
      // ctrl-{ and ctrl-} as a layout that reports the shifted symbol without Shift sends them.
      {9, Qt::Key_BraceLeft, kCtrl, Keys::Composer, from_second, [&] { EXPECT_EQ(active_key(), order[0].thread); }},
      {10, Qt::Key_BraceRight, kCtrl, Keys::Composer, from_second, [&] { EXPECT_EQ(active_key(), order[2].thread); }},
      {11, Qt::Key_S, kCtrlShift, Keys::Composer, nullptr, [&] { EXPECT_TRUE(t1->settled); }},
      {12, Qt::Key_P, kCtrlShift, Keys::Composer, nullptr, [&] { EXPECT_TRUE(t1->pinned); }},
      {13, Qt::Key_Z, kCtrl, Keys::Workspace, something_to_undo, [&] { EXPECT_FALSE(t2->settled); }},
      {14, Qt::Key_Z, kCtrl, Keys::Composer, something_to_undo, [&] { EXPECT_FALSE(t2->settled); }},
      {15, Qt::Key_C, kCtrlShift, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(copied_text, std::vector<QString>{QStringLiteral("t1")}); }},
      {16, Qt::Key_U, kCtrl, Keys::Composer, nullptr,
       [&] {
         EXPECT_TRUE(frame->settings_open());
         EXPECT_EQ(frame->settings_page(), "Usage");
       }},
      {17, Qt::Key_B, kCtrlAlt, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(frame->surface_value(), int(Surface::Picker)); }},
      {18, Qt::Key_A, kCtrlAlt, Keys::Composer, nullptr,
       [&] {
         ASSERT_TRUE(frame->command_palette());
         EXPECT_EQ(frame->command_palette()->current_page().kind, palette::PalettePage::Kind::Theme);
       }},
      {19, Qt::Key_A, kCtrlAltShift, Keys::Composer, [&] { settings_now.theme_mode = ThemeMode::Light; },
       [&] { EXPECT_EQ(settings_now.theme_mode, ThemeMode::Dark); }},
      {20, Qt::Key_O, kCtrl, Keys::Composer, [&] { std::filesystem::remove(bin / "code.opened"); },
       [&] {
         for (int i = 0; i < 200 && !std::filesystem::exists(bin / "code.opened"); ++i) QTest::qWait(10);
         QTest::qWait(20);
         std::ifstream in(bin / "code.opened");
         EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), app.string());
       }},
      {21, Qt::Key_B, kCtrlShift, Keys::Composer, nullptr, [&] { EXPECT_FALSE(frame->project_panel_shown()); }},
      {22, Qt::Key_S, kCtrlAlt, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(frame->surface_value(), int(Surface::Subagents)); }},
      // The browser panel is a stand-in of the frame's own until the browser is drawn there.
      {23, Qt::Key_J, kCtrlShift, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(frame->surface_value(), int(Surface::Browser)); }},
      {24, Qt::Key_Comma, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_TRUE(frame->settings_open()); }},
      {25, Qt::Key_Q, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_EQ(quits, 1); }},
      {26, Qt::Key_Escape, kNone, Keys::Composer,
       [&] {
         t1->attach_agent(std::make_unique<QuietAgent>());
         t1->status = SessionStatus::Working;
         t1->notify();
       },
       [&] { EXPECT_TRUE(t1->interrupt_requested); }},
      {27, Qt::Key_M, kCtrlShift, Keys::Composer, nullptr, popover_is(chat::ComposerPopover::Model)},
      {28, Qt::Key_E, kCtrlShift, Keys::Composer, nullptr, popover_is(chat::ComposerPopover::Traits)},
      {29, Qt::Key_A, kCtrlShift, Keys::Composer, nullptr, popover_is(chat::ComposerPopover::Access)},
      {30, Qt::Key_G, kCtrlShift, Keys::Composer, on_a_draft, popover_is(chat::ComposerPopover::Branch)},
      {31, Qt::Key_X, kCtrlShift, Keys::Composer, on_a_draft, popover_is(chat::ComposerPopover::Workspace)},
      {32, Qt::Key_H, kCtrlShift, Keys::Composer, on_a_draft, popover_is(chat::ComposerPopover::Environment)},
      {33, Qt::Key_L, kCtrlShift, Keys::Composer, on_a_draft, [&] { EXPECT_EQ(draft->worktree, old_tree); }},
      {34, Qt::Key_S, kCtrl, Keys::Composer, [&] { chat()->set_composer_text("an idea"); },
       [&] {
         EXPECT_EQ(chat()->composer_text(), "");
         ASSERT_FALSE(chat()->stash().empty());
         EXPECT_EQ(chat()->stash().back().text, "an idea");
       }},
      {35, Qt::Key_F, kCtrl, Keys::ChatView, nullptr, [&] { EXPECT_TRUE(chat()->find_open()); }},
      {36, Qt::Key_F, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_TRUE(chat()->find_open()); }},
      {37, Qt::Key_Escape, kNone, Keys::Settings, nullptr, in_stand_in(CloseSettings::static_type_id())},
      {38, Qt::Key_Up, kNone, Keys::Palette,
       [&] {
         frame->togglePalette();
         settle();
         frame->command_palette()->selectNext();
         ASSERT_EQ(frame->command_palette()->highlighted(), 1);
       },
       [&] { EXPECT_EQ(frame->command_palette()->highlighted(), 0); }},
      {39, Qt::Key_Down, kNone, Keys::Palette,
       [&] {
         frame->togglePalette();
         settle();
         ASSERT_EQ(frame->command_palette()->highlighted(), 0);
       },
       [&] { EXPECT_EQ(frame->command_palette()->highlighted(), 1); }},
      {40, Qt::Key_Escape, kNone, Keys::Palette, [&] { frame->togglePalette(); },
       [&] { EXPECT_FALSE(frame->palette_open()); }},
      {41, Qt::Key_Backspace, kNone, Keys::Palette,
       [&] {
         frame->openPalette(QStringLiteral("theme"));
         settle();
         ASSERT_EQ(frame->command_palette()->depth(), 2);
       },
       [&] { EXPECT_EQ(frame->command_palette()->depth(), 1); }},
      {42, Qt::Key_Up, kNone, Keys::SidebarSearch,
       [&] {
         model->set_search_text(QStringLiteral("Thread"));
         model->stepSearchSelection(1);
         ASSERT_EQ(model->search_selection(), 1);
       },
       [&] { EXPECT_EQ(model->search_selection(), 0); }},
      {43, Qt::Key_Down, kNone, Keys::SidebarSearch, [&] { model->set_search_text(QStringLiteral("Thread")); },
       [&] { EXPECT_EQ(model->search_selection(), 1); }},
      {44, Qt::Key_Escape, kNone, Keys::SidebarSearch, [&] { model->set_search_text(QStringLiteral("Thread")); },
       [&] { EXPECT_TRUE(model->search_text().isEmpty()); }},
      {45, Qt::Key_Up, kNone, Keys::ScopePicker,
       [&] {
         model->toggleScopePicker();
         model->stepScopeSelection(1);
         ASSERT_EQ(model->search_selection(), 1);
       },
       [&] { EXPECT_EQ(model->search_selection(), 0); }},
      {46, Qt::Key_Down, kNone, Keys::ScopePicker, [&] { model->toggleScopePicker(); },
       [&] { EXPECT_EQ(model->search_selection(), 1); }},
      {47, Qt::Key_Escape, kNone, Keys::ScopePicker, [&] { model->toggleScopePicker(); },
       [&] { EXPECT_FALSE(model->scope_picker_open()); }},
      // The header's rename field here, the sidebar row's below.
      {48, Qt::Key_Escape, kNone, Keys::HeaderRename, [&] { frame->start_rename(t1, false); },
       [&] {
         EXPECT_FALSE(frame->renaming());
         EXPECT_EQ(t1->title, "Thread t1");
       }},
      {48, Qt::Key_Escape, kNone, Keys::SidebarRename, [&] { model->startRename(QString::fromStdString(t1->id)); },
       [&] {
         EXPECT_TRUE(model->renaming_id().isEmpty());
         EXPECT_EQ(t1->title, "Thread t1");
       }},
      // The drawer is not drawn yet: its open state is the frame's.
      {49, Qt::Key_J, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_TRUE(frame->terminal_drawer_open()); }},
      {50, Qt::Key_D, kCtrl, Keys::Terminal, nullptr, in_stand_in(SplitTerminal::static_type_id())},
      {51, Qt::Key_D, kCtrlShift, Keys::Terminal, nullptr, in_stand_in(SplitTerminalVertical::static_type_id())},
      {52, Qt::Key_N, kCtrl, Keys::Terminal, nullptr, in_stand_in(NewTerminal::static_type_id())},
      {53, Qt::Key_W, kCtrl, Keys::Terminal, nullptr, in_stand_in(CloseTerminal::static_type_id())},
      {54, Qt::Key_C, kCtrlShift, Keys::Terminal, nullptr, in_stand_in(TerminalCopy::static_type_id())},
      {55, Qt::Key_V, kCtrlShift, Keys::Terminal, nullptr, in_stand_in(TerminalPaste::static_type_id())},
      {56, Qt::Key_Insert, kShift, Keys::Terminal, nullptr, in_stand_in(TerminalPaste::static_type_id())},
      // In a terminal these keys are the shell's: no workspace action, the terminal gets them.
      {57, Qt::Key_K, kCtrl, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_K)},
      {58, Qt::Key_U, kCtrl, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_U)},
      {59, Qt::Key_Z, kCtrl, Keys::Terminal, something_to_undo,
       [&] {
         typed_in_terminal(Qt::Key_Z)();
         EXPECT_TRUE(t2->settled) << "nothing was undone";
       }},
      {60, Qt::Key_O, kCtrlShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_O)},
      {61, Qt::Key_N, kCtrlShift, Keys::Terminal, note_threads,
       [&] {
         typed_in_terminal(Qt::Key_N)();
         EXPECT_EQ(threads_now(), threads_before);
       }},
      {62, Qt::Key_N, kCtrlAlt, Keys::Terminal, note_threads,
       [&] {
         typed_in_terminal(Qt::Key_N)();
         EXPECT_EQ(threads_now(), threads_before);
       }},
      {63, Qt::Key_S, kCtrlShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_S)},
      {64, Qt::Key_P, kCtrlShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_P)},
      {65, Qt::Key_A, kCtrlAlt, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_A)},
      {66, Qt::Key_A, kCtrlAltShift, Keys::Terminal, [&] { settings_now.theme_mode = ThemeMode::Light; },
       [&] {
         typed_in_terminal(Qt::Key_A)();
         EXPECT_EQ(settings_now.theme_mode, ThemeMode::Light);
       }},
      {67, Qt::Key_Tab, kNone, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_Tab)},
      {68, Qt::Key_Backtab, kShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_Backtab)},
  };

  // Not hosted in the window yet: the settings window's and the terminal drawer's rows reach the
  // stand-ins above.
  const std::set<int> not_hosted = {37, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68};
  const auto& bindings = bound_keys.map.bindings();
  std::set<int> covered;
  for (const Row& r : rows) covered.insert(r.row);
  ASSERT_EQ(covered.size(), bindings.size()) << "every row of the table, once or more";
  ASSERT_EQ(*covered.rbegin(), int(bindings.size()));

  for (const Row& r : rows) {
    const toolkit::KeyBinding& binding = bindings[std::size_t(r.row - 1)];
    SCOPED_TRACE(testing::Message() << "row " << r.row << ": " << binding.keystroke_text << " in \""
                                    << binding.context_text << "\" " << binding.action->name());
    const bool stand_in = r.where == Keys::Terminal || r.where == Keys::Settings;
    EXPECT_EQ(stand_in, not_hosted.count(r.row) == 1);
    reset();
    expect_untouched();
    if (r.before) r.before();
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(put_keys(r.where)) << "focus: " << (focused() ? focused()->objectName().toStdString() : "none");

    // The press stands for the row's keystroke, and where the keys are the row's action wins.
    const auto candidates = toolkit::keystrokes_for_event(r.key, r.mods);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), binding.keystroke), candidates.end());
    const toolkit::KeyBinding* won = bound_keys.map.match(candidates, toolkit::context_chain(focused()));
    ASSERT_TRUE(won);
    EXPECT_EQ(won->action->type_id(), binding.action->type_id()) << won->action->name();
    EXPECT_EQ(won->context_text, binding.context_text);

    QTest::keyClick(scene->window(), r.key, r.mods);
    settle();
    r.effect();
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Keys that reach no view's handler go on as the focused field's input, and an action sent where
// its view is not does nothing.
TEST_F(KeyTable, KeysNoHandlerTakesGoOnAsInput) {
  ASSERT_TRUE(put_keys(Keys::Composer));
  QQuickItem* composer = focused();
  for (char c : std::string("draft")) QTest::keyClick(scene->window(), c);
  settle();
  ASSERT_EQ(chat()->composer_text(), "draft");
  ASSERT_TRUE(ws->undo_log().empty());
  QTest::keyClick(scene->window(), Qt::Key_Z, kCtrl);  // nothing to undo: the field's own undo
  settle();
  EXPECT_EQ(chat()->composer_text(), "");
  EXPECT_EQ(focused(), composer);

  // FindInThread belongs to a chat view: from the settings search it is the field's key.
  ASSERT_TRUE(put_keys(Keys::Settings));
  QTest::keyClick(scene->window(), Qt::Key_F, kCtrl);
  settle();
  EXPECT_FALSE(chat()->find_open());
  EXPECT_EQ(focused()->objectName(), "settings-search");

  ASSERT_TRUE(put_keys(Keys::Composer));
  EXPECT_FALSE(toolkit::dispatch_action(scene->window(), TerminalCopy()));
  EXPECT_TRUE(stand_in_actions.empty());
  EXPECT_TRUE(toolkit::dispatch_action(scene->window(), FindInThread()));
  EXPECT_TRUE(chat()->find_open());
}

}  // namespace
}  // namespace qc::ui
