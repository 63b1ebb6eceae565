// Every row of the key table pressed in the program's window: the program's key table and
// dispatcher and every feature the window registers, over a real workspace and git repository.
// Each row names its key, where the keys are and what its handler does; the terminal's rows reach
// a stand-in that records what arrives (what a real terminal makes of them is tests/ui/terminal's).
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <QtQuickTest/quicktest.h>
#include <QTest>

#include "agents/core/message_sink.h"
#include "git/runner.h"
#include "main/window/program_window.h"
#include "session/thread_commands.h"
#include "store/settings_store.h"
#include "toolkit/action_handler.h"
#include "toolkit/key_context.h"
#include "toolkit/keystroke.h"
#include "ui/chat/view/chat_view.h"
#include "ui/sidebar/sidebar_fixture.h"
#include "ui/workspace/frame_model.h"
#include "ui/terminal/terminal_drawers.h"
#include "ui/terminal/terminal_feature.h"
#include "workspace/thread_status.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_undo.h"

namespace qc::ui {
namespace {

using namespace qc::actions;

// A terminal that takes every key it is given, over the window.
class TerminalStandIn : public Feature {
 public:
  void attach(FeatureHost& host) override {
    Panel panel;
    panel.id = "terminal-stand-in";
    panel.slot = Slot::Overlay;
    panel.component = QUrl::fromLocalFile(QStringLiteral(QC_WINDOW_TEST_DIR "/TerminalStandIn.qml"));
    host.add_panel(std::move(panel));
  }
};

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
  std::unique_ptr<test::ProgramWindow> window;
  FrameModel* frame = nullptr;
  sidebar::SidebarModel* sb = nullptr;
  Session* t1 = nullptr;
  Session* t2 = nullptr;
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
    settings_store::reset_for_tests();

    bound_keys.registry.add_global_listener<Quit>([this](const toolkit::Action&) { ++quits; });
    model.reset();  // the window's sidebar stands in for the fixture's
    test::ProgramWindowOptions options;
    options.sidebar = sidebar_services();
    window = std::make_unique<test::ProgramWindow>(
        *ws, jobs, bound_keys, options, 1200, 800,
        [](FrameModel& f) { f.add_feature(std::make_unique<TerminalStandIn>()); });
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    frame = &window->frame();
    sb = window->sidebar();
    ASSERT_TRUE(sb);
    frame->set_settings([] { return FrameSettings{}; });
    sb->rebuild();
    record<NewTerminal, SplitTerminal, SplitTerminalVertical, CloseTerminal, TerminalCopy, TerminalPaste>(
        item("terminal-stand-in"));
    settle();
  }
  void TearDown() override {
    window.reset();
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

  testing::FrameScene& scene() { return window->scene(); }
  void settle() { scene().settle(); }
  QQuickItem* item(const char* name) { return scene().item(QString::fromLatin1(name)); }
  QQuickItem* focused() { return scene().window()->activeFocusItem(); }
  std::vector<QString>& copied_text() { return scene().copied; }
  palette::CommandPalette* command_palette() { return window->palette()->palette(); }
  bool palette_open() { return window->palette()->is_open(); }
  SettingsView& settings_window() { return *window->settings_window(); }
  bool drawer_open() {
    const TerminalDrawers::Drawer* d = frame->feature<TerminalFeature>()->drawers()->drawer(ws->active());
    return d && d->open;
  }
  ThemeMode theme() { return settings_store::snapshot().theme_mode; }
  void set_theme(ThemeMode mode) {
    window->settings().update([mode](Settings& s) { s.theme_mode = mode; });
  }

  // The chat view of the active thread, the one that takes the keys.
  QQuickItem* chat_item() { return find_chat(scene().window()->contentItem()); }
  QQuickItem* find_chat(QQuickItem* at) {
    if (at->objectName() == "chat-view" && at->isVisible() && at->property("session").value<QObject*>() == ws->active())
      return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find_chat(child)) return found;
    return nullptr;
  }
  chat::ChatView* chat() {
    chat::ChatPane* pane = window->chat();
    return pane ? &pane->view() : nullptr;
  }

  void show(Session* s) {
    ws->focus_thread(*ws->project_of(s), s);
    settle();
  }
  // A just-made draft: no agent program runs here, so its failed start is taken back.
  Session* fresh_draft() {
    Session* d = ws->new_thread(*ws->find_project(app.string()));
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
        frame->focusMain();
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
      case Keys::Settings:
        // The settings window takes the keys when it opens.
        if (!settings_window().is_open()) frame->trigger<actions::OpenSettings>();
        settle();
        return focused() && focused() == item("settings-window");
    }
    if (!target) return false;
    target->forceActiveFocus();
    settle();
    return focused() == target;
  }

  // The state every row starts from, put back after the row before it.
  void reset() {
    window->palette()->close();
    settings_window().close();
    if (frame->header().renaming()) frame->header().cancelRename();
    sb->header().dismissSearch();
    if (sb->header().scope_picker_open()) sb->header().dismissScopePicker();
    sb->rename().cancelRename();
    while (ws->undo().undo_thread_action()) {}
    t1->status = SessionStatus::Idle;
    t1->interrupt_requested = false;
    t1->settled = false;
    t1->pinned = false;
    t2->settled = false;
    show(t1);
    frame->set_surface(std::nullopt);
    if (!frame->sidebar_open()) frame->toggleSidebar();
    if (!frame->panel_shown("project-panel")) frame->trigger<ToggleProjectPanel>();
    if (drawer_open()) frame->trigger<ToggleTerminal>();
    if (chat::ChatView* v = chat()) {
      for (int i = 0; i < 3 && (v->find().is_open() || v->open_popover()); ++i) v->actions()->run(Interrupt());
      v->composer().set_text("");
    }
    copied_text().clear();
    stand_in_actions.clear();
    quits = 0;
    item("terminal-stand-in")->setProperty("input", QString());
    settle();
  }
  // Nothing is open or changed: a key that reached no handler left the window as it was.
  void expect_untouched() {
    EXPECT_FALSE(palette_open());
    EXPECT_FALSE(settings_window().is_open());
    EXPECT_FALSE(frame->header().renaming());
    EXPECT_EQ(frame->current_surface(), std::nullopt);
    EXPECT_TRUE(frame->sidebar_open());
    EXPECT_TRUE(frame->panel_shown("project-panel"));
    EXPECT_FALSE(drawer_open());
    EXPECT_EQ(ws->active(), t1);
    EXPECT_FALSE(t1->settled || t1->pinned);
    EXPECT_TRUE(copied_text().empty());
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(chat());
    EXPECT_FALSE(chat()->open_popover());
    EXPECT_FALSE(chat()->find().is_open());
    EXPECT_TRUE(sb->header().search_text().isEmpty());
  }
  QString terminal_input() { return item("terminal-stand-in")->property("input").toString(); }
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
    ws->thread_actions().settle_threads({t2});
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
         ASSERT_TRUE(command_palette());
         EXPECT_EQ(command_palette()->current_page().kind, palette::PalettePage::Kind::Root);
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
       [&] { EXPECT_EQ(copied_text(), std::vector<QString>{QStringLiteral("t1")}); }},
      {16, Qt::Key_U, kCtrl, Keys::Composer, nullptr,
       [&] {
         EXPECT_TRUE(settings_window().is_open());
         EXPECT_EQ(settings_window().page_title(), "Usage");
       }},
      {17, Qt::Key_B, kCtrlAlt, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(frame->current_surface(), "surface-picker"); }},
      {18, Qt::Key_A, kCtrlAlt, Keys::Composer, nullptr,
       [&] {
         ASSERT_TRUE(command_palette());
         EXPECT_EQ(command_palette()->current_page().kind, palette::PalettePage::Kind::Theme);
       }},
      {19, Qt::Key_A, kCtrlAltShift, Keys::Composer, [&] { set_theme(ThemeMode::Light); },
       [&] { EXPECT_EQ(theme(), ThemeMode::Dark); }},
      {20, Qt::Key_O, kCtrl, Keys::Composer, [&] { std::filesystem::remove(bin / "code.opened"); },
       [&] {
         for (int i = 0; i < 200 && !std::filesystem::exists(bin / "code.opened"); ++i) QTest::qWait(10);
         QTest::qWait(20);
         std::ifstream in(bin / "code.opened");
         EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), app.string());
       }},
      {21, Qt::Key_B, kCtrlShift, Keys::Composer, nullptr, [&] { EXPECT_FALSE(frame->panel_shown("project-panel")); }},
      {22, Qt::Key_S, kCtrlAlt, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(frame->current_surface(), "subagents-panel"); }},
      {23, Qt::Key_J, kCtrlShift, Keys::Composer, nullptr,
       [&] { EXPECT_EQ(frame->current_surface(), "browser-panel"); }},
      {24, Qt::Key_Comma, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_TRUE(settings_window().is_open()); }},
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
      {34, Qt::Key_S, kCtrl, Keys::Composer, [&] { chat()->composer().set_text("an idea"); },
       [&] {
         EXPECT_EQ(chat()->composer().text(), "");
         ASSERT_FALSE(chat()->stash().entries().empty());
         EXPECT_EQ(chat()->stash().entries().back().text, "an idea");
       }},
      {35, Qt::Key_F, kCtrl, Keys::ChatView, nullptr, [&] { EXPECT_TRUE(chat()->find().is_open()); }},
      {36, Qt::Key_F, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_TRUE(chat()->find().is_open()); }},
      {37, Qt::Key_Escape, kNone, Keys::Settings, nullptr, [&] { expect_untouched(); }},
      {38, Qt::Key_Up, kNone, Keys::Palette,
       [&] {
         frame->trigger<ToggleCommandPalette>();
         settle();
         command_palette()->selectNext();
         ASSERT_EQ(command_palette()->highlighted(), 1);
       },
       [&] { EXPECT_EQ(command_palette()->highlighted(), 0); }},
      {39, Qt::Key_Down, kNone, Keys::Palette,
       [&] {
         frame->trigger<ToggleCommandPalette>();
         settle();
         ASSERT_EQ(command_palette()->highlighted(), 0);
       },
       [&] { EXPECT_EQ(command_palette()->highlighted(), 1); }},
      {40, Qt::Key_Escape, kNone, Keys::Palette, [&] { frame->trigger<ToggleCommandPalette>(); },
       [&] { EXPECT_FALSE(palette_open()); }},
      {41, Qt::Key_Backspace, kNone, Keys::Palette,
       [&] {
         window->palette()->openPage(QStringLiteral("theme"));
         settle();
         ASSERT_EQ(command_palette()->depth(), 2);
       },
       [&] { EXPECT_EQ(command_palette()->depth(), 1); }},
      {42, Qt::Key_Up, kNone, Keys::SidebarSearch,
       [&] {
         sb->header().set_search_text(QStringLiteral("Thread"));
         sb->header().stepSearchSelection(1);
         ASSERT_EQ(sb->header().search_selection(), 1);
       },
       [&] { EXPECT_EQ(sb->header().search_selection(), 0); }},
      {43, Qt::Key_Down, kNone, Keys::SidebarSearch, [&] { sb->header().set_search_text(QStringLiteral("Thread")); },
       [&] { EXPECT_EQ(sb->header().search_selection(), 1); }},
      {44, Qt::Key_Escape, kNone, Keys::SidebarSearch, [&] { sb->header().set_search_text(QStringLiteral("Thread")); },
       [&] { EXPECT_TRUE(sb->header().search_text().isEmpty()); }},
      {45, Qt::Key_Up, kNone, Keys::ScopePicker,
       [&] {
         sb->header().toggleScopePicker();
         sb->header().stepScopeSelection(1);
         ASSERT_EQ(sb->header().search_selection(), 1);
       },
       [&] { EXPECT_EQ(sb->header().search_selection(), 0); }},
      {46, Qt::Key_Down, kNone, Keys::ScopePicker, [&] { sb->header().toggleScopePicker(); },
       [&] { EXPECT_EQ(sb->header().search_selection(), 1); }},
      {47, Qt::Key_Escape, kNone, Keys::ScopePicker, [&] { sb->header().toggleScopePicker(); },
       [&] { EXPECT_FALSE(sb->header().scope_picker_open()); }},
      // The header's rename field here, the sidebar row's below.
      {48, Qt::Key_Escape, kNone, Keys::HeaderRename, [&] { frame->header().start_rename(t1); },
       [&] {
         EXPECT_FALSE(frame->header().renaming());
         EXPECT_EQ(t1->title, "Thread t1");
       }},
      {48, Qt::Key_Escape, kNone, Keys::SidebarRename, [&] { sb->rename().startRename(QString::fromStdString(t1->id)); },
       [&] {
         EXPECT_TRUE(sb->rename().renaming_id().isEmpty());
         EXPECT_EQ(t1->title, "Thread t1");
       }},
      {49, Qt::Key_J, kCtrl, Keys::Composer, nullptr, [&] { EXPECT_TRUE(drawer_open()); }},
      {50, Qt::Key_D, kCtrlShift, Keys::Terminal, nullptr, in_stand_in(SplitTerminalVertical::static_type_id())},
      {51, Qt::Key_N, kCtrl, Keys::Terminal, nullptr, in_stand_in(NewTerminal::static_type_id())},
      {52, Qt::Key_C, kCtrlShift, Keys::Terminal, nullptr, in_stand_in(TerminalCopy::static_type_id())},
      {53, Qt::Key_V, kCtrlShift, Keys::Terminal, nullptr, in_stand_in(TerminalPaste::static_type_id())},
      {54, Qt::Key_Insert, kShift, Keys::Terminal, nullptr, in_stand_in(TerminalPaste::static_type_id())},
      {55, Qt::Key_Up, Qt::AltModifier, Keys::Composer,
       [&] {
         t1->queue = {{"first", {}}, {"the last one", {}}};
         t1->notify();
       },
       [&] {
         EXPECT_EQ(chat()->composer().text(), "the last one");
         EXPECT_EQ(chat()->composer().editing_queued(), std::optional<std::size_t>(1));
         chat()->composer().cancel_queued_edit();
         t1->queue.clear();
       }},
      {56, Qt::Key_Backtab, kShift, Keys::Composer,
       [&] {
         window->settings().update([](Settings& s) { s.plan_mode = true; });
         ASSERT_NE(t1->permission_mode, PermissionMode::Plan);
       },
       [&] {
         EXPECT_EQ(t1->permission_mode, PermissionMode::Plan);
         t1->commands().set_plan_mode(false);
       }},
      {57, Qt::Key_Return, kCtrlShift, Keys::Composer,
       [&] {
         t1->attach_agent(std::make_unique<QuietAgent>());
         t1->status = SessionStatus::Working;
         t1->queue = {{"steer with this", {}}};
         t1->notify();
       },
       [&] { EXPECT_TRUE(t1->queue.empty()) << "the queued message went into the running turn"; }},
      // In a terminal these keys are the shell's: no workspace action, the terminal gets them.
      {58, Qt::Key_K, kCtrl, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_K)},
      {59, Qt::Key_U, kCtrl, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_U)},
      {60, Qt::Key_Z, kCtrl, Keys::Terminal, something_to_undo,
       [&] {
         typed_in_terminal(Qt::Key_Z)();
         EXPECT_TRUE(t2->settled) << "nothing was undone";
       }},
      {61, Qt::Key_O, kCtrlShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_O)},
      {62, Qt::Key_N, kCtrlShift, Keys::Terminal, note_threads,
       [&] {
         typed_in_terminal(Qt::Key_N)();
         EXPECT_EQ(threads_now(), threads_before);
       }},
      {63, Qt::Key_N, kCtrlAlt, Keys::Terminal, note_threads,
       [&] {
         typed_in_terminal(Qt::Key_N)();
         EXPECT_EQ(threads_now(), threads_before);
       }},
      {64, Qt::Key_S, kCtrlShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_S)},
      {65, Qt::Key_P, kCtrlShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_P)},
      {66, Qt::Key_A, kCtrlAlt, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_A)},
      {67, Qt::Key_A, kCtrlAltShift, Keys::Terminal, [&] { set_theme(ThemeMode::Light); },
       [&] {
         typed_in_terminal(Qt::Key_A)();
         EXPECT_EQ(theme(), ThemeMode::Light);
       }},
      {68, Qt::Key_Tab, kNone, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_Tab)},
      {69, Qt::Key_Backtab, kShift, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_Backtab)},
      {70, Qt::Key_D, kCtrl, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_D)},
      {71, Qt::Key_W, kCtrl, Keys::Terminal, nullptr, typed_in_terminal(Qt::Key_W)},
  };

  // The terminal's rows reach the stand-in above.
  const std::set<int> not_hosted = {50, 51, 52, 53, 54, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
  const auto& bindings = bound_keys.map.bindings();
  std::set<int> covered;
  for (const Row& r : rows) covered.insert(r.row);
  ASSERT_EQ(covered.size(), bindings.size()) << "every row of the table, once or more";
  ASSERT_EQ(*covered.rbegin(), int(bindings.size()));

  for (const Row& r : rows) {
    const toolkit::KeyBinding& binding = bindings[std::size_t(r.row - 1)];
    SCOPED_TRACE(::testing::Message() << "row " << r.row << ": " << binding.keystroke_text << " in \""
                                    << binding.context_text << "\" " << binding.action->name());
    const bool stand_in = r.where == Keys::Terminal;
    EXPECT_EQ(stand_in, not_hosted.count(r.row) == 1);
    reset();
    expect_untouched();
    if (r.before) r.before();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(put_keys(r.where)) << "focus: " << (focused() ? focused()->objectName().toStdString() : "none");

    // The press stands for the row's keystroke, and where the keys are the row's action wins.
    const auto candidates = toolkit::keystrokes_for_event(r.key, r.mods);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), binding.keystroke), candidates.end());
    const toolkit::KeyBinding* won = bound_keys.map.match(candidates, toolkit::context_chain(focused()));
    ASSERT_TRUE(won);
    EXPECT_EQ(won->action->type_id(), binding.action->type_id()) << won->action->name();
    EXPECT_EQ(won->context_text, binding.context_text);

    QTest::keyClick(scene().window(), r.key, r.mods);
    settle();
    r.effect();
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Keys that reach no view's handler go on as the focused field's input, and an action sent where
// its view is not does nothing.
TEST_F(KeyTable, KeysNoHandlerTakesGoOnAsInput) {
  ASSERT_TRUE(put_keys(Keys::Composer));
  QQuickItem* composer = focused();
  for (char c : std::string("draft")) QTest::keyClick(scene().window(), c);
  settle();
  ASSERT_EQ(chat()->composer().text(), "draft");
  ASSERT_TRUE(ws->undo().undo_log().empty());
  QTest::keyClick(scene().window(), Qt::Key_Z, kCtrl);  // nothing to undo: the field's own undo
  settle();
  EXPECT_EQ(chat()->composer().text(), "");
  EXPECT_EQ(focused(), composer);

  // FindInThread belongs to a chat view: in the settings window it finds nothing.
  ASSERT_TRUE(put_keys(Keys::Settings));
  QTest::keyClick(scene().window(), Qt::Key_F, kCtrl);
  settle();
  EXPECT_FALSE(chat()->find().is_open());
  EXPECT_EQ(focused(), item("settings-window"));
  settings_window().close();

  ASSERT_TRUE(put_keys(Keys::Composer));
  EXPECT_FALSE(toolkit::dispatch_action(scene().window(), TerminalCopy()));
  EXPECT_TRUE(stand_in_actions.empty());
  EXPECT_TRUE(toolkit::dispatch_action(scene().window(), FindInThread()));
  EXPECT_TRUE(chat()->find().is_open());
}

}  // namespace
}  // namespace qc::ui
