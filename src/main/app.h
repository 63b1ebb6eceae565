#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "modules/module_host.h"

class QQmlEngine;
class QQuickView;

namespace qc {

class Quit;
class Workspace;

namespace jobs {
class Jobs;
}
namespace mcp {
class McpServices;
}
namespace metal {
class ThemeState;
}
namespace settings {
class SettingsService;
}
namespace toolkit {
class ActionRegistry;
class AppHooks;
class KeyMap;
}  // namespace toolkit

// The application context: owns the services of the program (no process-wide singletons; tests
// make their own instances), the start-up globals and the one QML engine.
class App : public QObject {
  Q_OBJECT
 public:
  App();
  ~App() override;

  static App* instance();

  QQmlEngine& engine() { return *engine_; }
  // The modules' pool: their services and contributions, the services below and the main
  // window's workspace, by type.
  modules::ModuleHost& modules() { return modules_; }
  // Background work of the whole program; waits for running jobs when the app goes.
  jobs::Jobs& jobs() { return *jobs_; }
  // The MCP server the agents call back into (started at the first launch that needs it), the
  // registry of the app's tools, its tool-call channel and the Pi extension file; `wire` fills a
  // launch's hooks with them.
  mcp::McpServices& mcp() { return *mcp_; }
  // The settings service: changes announced by key, saved on a jobs lane.
  settings::SettingsService& settings() { return *settings_; }
  // The action types with the application-wide listeners, and the key map every window reads
  // (views made by the engine label their shortcuts from it).
  toolkit::ActionRegistry& actions() { return *actions_; }
  toolkit::KeyMap& key_map() { return *key_map_; }
  // Quitting: the quit handlers and the one way to quit; the Quit action and the quit dialog.
  toolkit::AppHooks& hooks() { return *hooks_; }
  Quit& quit() { return *quit_; }
  // The installed palette and the widget kit's theme; made after the engine, so it outlives it.
  metal::ThemeState& theme() { return *theme_; }
  Workspace* workspace() const { return workspace_; }
  // The main window's workspace, in the pool from now on; the app deletes it before the services.
  void set_workspace(Workspace* workspace);

  // Owned here only so it is destroyed before the engine; nothing reaches it through the app.
  void adopt_main_window(QQuickView* window);

 private:
  std::unique_ptr<jobs::Jobs> jobs_;
  std::unique_ptr<mcp::McpServices> mcp_;
  std::unique_ptr<toolkit::ActionRegistry> actions_;
  std::unique_ptr<toolkit::KeyMap> key_map_;
  std::unique_ptr<toolkit::AppHooks> hooks_;
  std::unique_ptr<settings::SettingsService> settings_;
  QQmlEngine* engine_ = nullptr;
  // Goes before the core services its modules use.
  modules::ModuleHost modules_;
  metal::ThemeState* theme_ = nullptr;
  Quit* quit_ = nullptr;
  Workspace* workspace_ = nullptr;
  QQuickView* main_window_ = nullptr;
};

}  // namespace qc
