#include "main/app.h"

#include <QQmlEngine>
#include <QQuickView>

#include "jobs/jobs.h"
#include "main/import_paths.h"
#include "main/quit.h"
#include "main/script_engine.h"
#include "mcp/mcp_services.h"
#include "settings/settings_service.h"
#include "toolkit/action.h"
#include "toolkit/app_hooks.h"
#include "toolkit/key_map.h"
#include "ui/metal/theme.h"
#include "workspace/workspace.h"

namespace qc {

namespace {
App* g_app = nullptr;
}

App::App()
    : jobs_(std::make_unique<jobs::Jobs>()),
      mcp_(std::make_unique<mcp::McpServices>()),
      actions_(std::make_unique<toolkit::ActionRegistry>()),
      key_map_(std::make_unique<toolkit::KeyMap>()),
      hooks_(std::make_unique<toolkit::AppHooks>()),
      settings_(std::make_unique<settings::SettingsService>(*jobs_)),
      engine_(make_script_engine(this)) {
  set_import_paths(*engine_);
  // Children go in the order they were made: these after the engine, whose QML uses them.
  theme_ = new metal::ThemeState(this);
  quit_ = new Quit(*hooks_, *key_map_, this);
  toolkit::set_engine_key_map(*engine_, key_map_.get());
  metal::provide_theme(*engine_, *theme_);
  metal::provide_jobs(*engine_, *jobs_);
  modules_.add_shared(*jobs_);
  modules_.add_shared(*mcp_);
  modules_.add_shared(mcp_->tools());
  modules_.add_shared(*actions_);
  modules_.add_shared(*key_map_);
  modules_.add_shared(*hooks_);
  modules_.add_shared(*settings_);
  g_app = this;
}

App::~App() {
  delete main_window_;
  main_window_ = nullptr;
  // The workspace's sessions and writes use the services below, so it goes before them.
  set_workspace(nullptr);
  // Results still on their way are delivered (to receivers now gone) while the application's
  // event queue can still take the mailboxes' own clean-up; left for the application's end,
  // freeing them there would post into the queue it is tearing down.
  jobs_->wait_idle();
  if (g_app == this) g_app = nullptr;
}

App* App::instance() { return g_app; }

void App::set_workspace(Workspace* workspace) {
  if (workspace_ == workspace) return;
  if (workspace_) {
    modules_.remove(*workspace_);
    delete workspace_;
  }
  workspace_ = workspace;
  if (workspace_) modules_.add_shared(*workspace_);
}

void App::adopt_main_window(QQuickView* window) {
  delete main_window_;
  main_window_ = window;
}

}  // namespace qc
