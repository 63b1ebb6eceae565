#include "main/launch.h"
#include "core/report.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QScreen>
#include <QUrl>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <cstdlib>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "assets/icon_image.h"
#include "jobs/free_memory.h"
#include "main/app.h"
#include "main/box_images.h"
#include "main/fonts_ahead.h"
#include "main/loader_calls.h"
#include "main/main_window.h"
#include "main/plugins_ahead.h"
#include "main/quit.h"
#include "main/quit_signals.h"
#include "main/scene_graph_choice.h"
#include "main/settings_links.h"
#include "main/start_icons.h"
#include "main/thread_view_hold.h"
#include "session/session.h"
#include "main/window_toast.h"
#include "mcp/mcp_services.h"
#include "mcp/tool_catalogue.h"
#include "modules/after_first_frame.h"
#include "program/program_modules.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "toolkit/app_hooks.h"
#include "toolkit/dispatcher.h"
#include "toolkit/root_view.h"
#include "ui/metal/caret_blink.h"
#include "ui/metal/frame_pacer.h"
#include "ui/metal/palette_object.h"
#include "ui/metal/theme.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/widgets/desktop_open.h"
#include "ui/workspace/frame_model.h"
#include "ui/workspace/window_feature.h"
#include "workspace/tool_router.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_housekeeping.h"

Q_IMPORT_QML_PLUGIN(Quorline_MainPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_WorkspacePlugin)
Q_IMPORT_QML_PLUGIN(Quorline_PalettePlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_SidebarPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ChatViewPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_TranscriptPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ChatDockPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_PickersPlugin)

namespace qc {

namespace {

// Platform messages seen while the GUI application is being created; the last one usually
// names what went wrong ("could not connect to display").
QString g_platform_warning;
QtMessageHandler g_previous_handler = nullptr;

void startup_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::string reason = g_platform_warning.isEmpty()
                             ? message.toStdString()
                             : (g_platform_warning + QStringLiteral(": ") + message).toStdString();
    fail_main_window(reason);
  }
  if (type == QtWarningMsg || type == QtCriticalMsg) g_platform_warning = message;
  if (g_previous_handler) g_previous_handler(type, context, message);
}

void init_widget_kit(App& app, std::shared_ptr<IconsAhead> start_icons) {
  // The kit's controls are restyled by the design kit; Basic is the style that allows it.
  QQuickStyle::setStyle(QStringLiteral("Basic"));
  metal::take_over_caret_blink();
  install_icon_provider(app.engine(), std::move(start_icons));
  link_theme_settings(app.theme(), app.settings());
}

// The modules' work that waits for the window's next frame (the one with the start-up thread's
// view), so that it does not compete with drawing it, or two seconds for a window that is not
// shown: the catalog's probes start the agent programs there, the projects' git facts are asked
// for, and the heaps warmed for the start take small pages again.
void after_first_frame(App& app, QQuickWindow& window, QPointer<Workspace> workspace) {
  after_next_frame(window, app, [&app, workspace] {
    jobs::cool_warm_heaps();
    if (workspace) workspace->release_project_git();
    for (const modules::AfterFirstFrame* hook : app.modules().all<modules::AfterFirstFrame>())
      if (hook->run) hook->run();
  });
}

const QUrl& main_root_url() {
  static const QUrl url(QStringLiteral("qrc:/qt/qml/Quorline/Main/MainRoot.qml"));
  return url;
}

const QUrl& start_imports_url() {
  static const QUrl url(QStringLiteral("qrc:/qt/qml/Quorline/Main/StartImports.qml"));
  return url;
}

// Waits for `component` to compile on the engine's loader thread. Meanwhile the UI thread takes
// the results that come in (the saved threads read on the pool, restored here rather than after
// the root is made) and the loader's calls at each module's first import; no input, no sockets.
void wait_for_compile(QQmlComponent& component) {
  if (!component.isLoading()) return;
  QEventLoop loop;
  QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

// The headless workspace with the window's side wired in: its toasts, whether the window is
// active, the program's modules, the app's tools and the quit hook.
Workspace* make_workspace(const std::optional<std::string>& project_path, QQuickView& window, App& app,
                          WindowToasts& toasts) {
  WorkspaceServices services = WorkspaceServices::defaults(app.jobs());
  services.modules = &app.modules();
  QPointer<QQuickView> view(&window);
  services.window_active = [view] { return view && view->isActive(); };
  services.toast = toasts.poster();
  // Questions wait for the window's frame, which asks them in its own dialog (`set_confirm`).
  services.copy_text = [toast = services.toast](const std::string& text, const std::string& notice) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    if (toast) toast({"success", notice, text});
  };
  // The sessions the workspace makes reach the MCP server, and a jcode agent is offered the app's
  // tools of its groups in its own protocol.
  services.session_services = [base = services.session_services, &app] {
    SessionServices s = base();
    app.mcp().wire(s.launch);
    const mcp::ToolRegistry& tools = app.mcp().tools();
    s.jcode_tool_config = [&tools](const std::vector<std::string>& groups) {
      return mcp::jcode_tool_config(tools, groups);
    };
    s.prompt_sections = [&tools](const std::vector<std::string>& groups) { return tools.instructions(groups); };
    return s;
  };
  // Through the settings service, so the theme and every view hear of the change.
  services.change_settings = [&app](const std::function<void(Settings&)>& change) { app.settings().update(change); };
  services.remember_editor = [&app](const std::string& label) {
    app.settings().update([&label](Settings& s) { s.editor = label; });
  };
  auto* workspace = new Workspace(project_path, std::move(services), &app);
  // Every change of the settings, whoever made it, reaches the views that follow its keys.
  link_workspace_settings(*workspace, app.settings());
  // From now on the agents' calls of the app's own tools go to their modules' handlers.
  QPointer<ToolRouter> router(new ToolRouter(*workspace, app.mcp().tools(), workspace));
  app.mcp().tool_calls().set_handler([router](mcp::ToolCallRequest request) {
    if (!router) return;  // the reply is dropped: the agent hears the call was dropped
    router->route(request.thread, request.name, std::move(request.arguments),
                  mcp::RouterReply(std::move(request.reply)));
  });
  QObject::connect(&window, &QWindow::activeChanged, workspace, [workspace, view] {
    if (view && view->isActive()) workspace->housekeeping().window_activated();
  });
  QPointer<Workspace> guard(workspace);
  app.hooks().on_app_quit([guard] {
    if (guard) workspace_quit_handler(*guard);
  });
  workspace->hold_project_git();
  workspace->start();
  return workspace;
}

}  // namespace

void fail_main_window(const std::string& reason) {
  std::fprintf(stderr, "failed to open the main window: %s\n", reason.c_str());
  std::fflush(stderr);
  // Leave without running destructors of a half-made GUI: no abort, no core dump.
  std::_Exit(1);
}

void build_root_view(const std::optional<std::string>& project_path, QQuickView& window, App& app,
                     std::shared_ptr<IconsAhead> start_icons) {
  // From now on the theme follows the desktop turning light or dark.
  app.theme().follow_appearance();
  app.quit().install_close_guard(&window);
  toolkit::install_key_dispatcher(&window, app.key_map(), app.actions());
  auto* toasts = new WindowToasts(window);
  auto* workspace = make_workspace(project_path, window, app, *toasts);
  app.set_workspace(workspace);
  // The loader imports the window's modules meanwhile; each first import waits for this thread.
  take_loader_calls();
  app.quit().set_agents_working([guard = QPointer<Workspace>(workspace)] {
    if (!guard) return false;
    for (const Session* thread : guard->threads())
      if (thread->status == SessionStatus::Working) return true;
    return false;
  });
  ui::WindowServices services;
  services.workspace = workspace;
  services.settings = &app.settings();
  services.jobs = &app.jobs();
  services.key_map = &app.key_map();
  services.modules = &app.modules();
  services.hooks = &app.hooks();
  services.palette = &app.theme().active_palette_object();
  // The window's views go before their frame: it is the window's child.
  auto* frame = new ui::FrameModel(std::move(services), &window);
  // The settings window's engine and view live as long as the program, over the headless workspace.
  auto* engine = new settings::SettingsEngine(app.settings(), &app);
  engine->set_environments(&workspace->environments());
  // The workspace goes first at exit; the engine must not ask it for environments after that.
  QObject::connect(workspace, &QObject::destroyed, engine, [engine] { engine->set_environments(nullptr); });
  ui::SettingsViewServices view_services;
  view_services.settings = &app.settings();
  view_services.engine = engine;
  view_services.workspace = workspace;
  view_services.jobs = &app.jobs();
  view_services.modules = &app.modules();
  view_services.toast = [toast = toasts->poster()](const std::string& kind, const std::string& title) {
    toast({kind, title, {}});
  };
  view_services.open_externally = [&app](const QString& target) { ui::open_with_desktop(app.jobs(), target); };
  // A search jump steps on the window's drawn frames, not on a clock: a loaded machine lays the page out
  // later than 16 ms, and the jump's tries would run out before the row exists.
  view_services.next_frame = [&app, view = QPointer<QQuickView>(&window)](std::function<void()> fn) {
    if (!view) return;
    view->update();
    after_next_frame(*view, app, std::move(fn));
  };
  app.modules().add_shared(*new ui::SettingsView(std::move(view_services), &app));
  ui::add_window_features(*frame, app.modules());
  take_loader_calls();
  // The modules' later work (the agents' probes start node programs) waits for the frame with the
  // thread's view.
  thread_view_after_first_frame(*frame, window, [&app, view = QPointer<QQuickView>(&window), start_icons,
                                                 held = QPointer<Workspace>(workspace)] {
    if (start_icons) keep_start_icons(app.jobs(), *start_icons);
    if (view) {
      after_first_frame(app, *view, held);
    } else if (held) {
      held->release_project_git();
    }
  });
  auto* root = new QQmlComponent(window.engine(), main_root_url(), QQmlComponent::Asynchronous, &window);
  wait_for_compile(*root);
  // QML compiles on the engine's loader thread: the panels the window opens with compile there
  // while the root's objects are made. Asked once the root is ready, so the loader takes the root
  // first. Kept with the window, so their compiled types stay cached for the panels' loaders.
  for (const QUrl& url : frame->opening_components())
    new QQmlComponent(window.engine(), url, QQmlComponent::Asynchronous, &window);
  const QVariantMap properties{{QStringLiteral("frame"), QVariant::fromValue<QObject*>(frame)}};
  QObject* object = root->isReady() ? root->createWithInitialProperties(properties) : nullptr;
  window.setContent(main_root_url(), root, object);
  toasts->root_made();
}

void warm_start_heaps() {
  // The QML loader, the fonts, the plugins, the kept boxes and the pool's first threads.
  constexpr int kStartThreads = 6;
  jobs::warm_thread_arenas(kStartThreads);
}

bool launch(App& app, const std::optional<std::string>& project_path) {
  jobs::warm_main_heap();  // first: the window's objects are made from the heap it grows
  const std::shared_future<void> fonts = install_fonts_ahead(app.jobs());
  load_qml_plugins_ahead(app.jobs());
  const SceneGraph scene_graph = choose_scene_graph();  // before the window exists
  keep_box_images(app);
  actions::register_actions(app.actions());  // before anything binds or builds an action by name
  std::shared_ptr<IconsAhead> start_icons = draw_start_icons(app.jobs());
  init_widget_kit(app, start_icons);
  // The root's QML starts compiling on the loader thread while the rest of the start runs. The
  // modules the window opens with are imported first: a module's first import waits for the UI
  // thread, which is free only while it waits for the root.
  std::unique_ptr<QQmlComponent> early_imports(
      new QQmlComponent(&app.engine(), start_imports_url(), QQmlComponent::Asynchronous));
  std::unique_ptr<QQmlComponent> early_root(
      new QQmlComponent(&app.engine(), main_root_url(), QQmlComponent::Asynchronous));
  add_program_modules(app.modules());

  if (auto error = actions::bind_key_bindings(app.key_map())) {
    report_line(*error);
    return false;
  }

  link_quit_settings(app.quit(), app.settings());
  app.quit().install_quit_handler(app.actions());
  install_quit_signals(app.hooks(), &app);

  // The one window closing ends the program; whether it may close is the close guard's call.
  QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, &app, [&app] { app.hooks().quit_application(); });

  const MainWindowOptions options = main_window_options();
  // The app id names the window to the desktop (Wayland app_id, X11 class).
  QGuiApplication::setDesktopFileName(options.app_id);
  wait_for_fonts(fonts);
  auto* window = new QQuickView(&app.engine(), nullptr);
  app.adopt_main_window(window);
  metal::pace_frames_if_unthrottled(*window, scene_graph.unthrottled);
  window->setTitle(options.title);
  window->setResizeMode(QQuickView::SizeRootObjectToView);
  window->setMinimumSize(options.minimum_size);
  QRect bounds(QPoint(0, 0), options.size);
  if (QScreen* screen = QGuiApplication::primaryScreen()) bounds.moveCenter(screen->availableGeometry().center());
  window->setGeometry(bounds);

  QObject::connect(
      window, &QQuickWindow::sceneGraphError, window,
      [](QQuickWindow::SceneGraphError, const QString& message) { fail_main_window(message.toStdString()); });

  build_root_view(project_path, *window, app, std::move(start_icons));
  if (window->status() == QQuickView::Error) {
    QStringList texts;
    for (const auto& error : window->errors()) texts << error.toString();
    std::fprintf(stderr, "failed to open the main window: %s\n", qPrintable(texts.join("; ")));
    return false;
  }
  window->show();
  window->requestActivate();
  return true;
}

int run_application(const std::optional<std::string>& project_path, const char* program_name) {
  // Qt sees only the program name: every argument of ours is a path, never a Qt option.
  static int qt_argc = 1;
  static char* qt_argv[] = {const_cast<char*>(program_name), nullptr};

  warm_start_heaps();
  QGuiApplication::setApplicationName(main_window_options().app_id);
  g_previous_handler = qInstallMessageHandler(startup_message_handler);
  QGuiApplication gui(qt_argc, qt_argv);
  qInstallMessageHandler(g_previous_handler);
  gui.setQuitOnLastWindowClosed(true);

  App app;
  if (!launch(app, project_path)) return 1;
  const int status = gui.exec();
  return status;
}

}  // namespace qc
