#include "ui/browser/browser_module.h"

#include "agents/core/launch_contribution.h"
#include "browser/browser_command.h"
#include "browser/browser_launch.h"
#include "browser/browser_tool.h"
#include "browser/browser_watch.h"
#include "jobs/jobs.h"
#include "ui/browser/browser_feature.h"
#include "ui/workspace/window_feature.h"
#include "workspace/module_hooks.h"

namespace qc::ui {

ThreadHooks browser_thread_hooks(jobs::Jobs& jobs) {
  ThreadHooks hooks;
  // On a thread of its own: the close waits for the tool.
  hooks.file_removed = [&jobs](const std::string& thread_id) {
    jobs.run_long("browser-close",
                  [session = browser::session_name(thread_id)] { browser::close_browser_session(session); });
  };
  return hooks;
}

void BrowserModule::attach(modules::ModuleHost& host) {
  if (auto* jobs = host.find<jobs::Jobs>()) {
    // The app-wide watch of live sessions; the first scan comes after one period.
    auto watch = std::make_unique<browser::BrowserWatch>(*jobs);
    watch->setObjectName(QStringLiteral("browser-watch"));
    host.add(std::move(watch));
    // A thread's session closes after its file is gone.
    host.emplace<ThreadHooks>(browser_thread_hooks(*jobs));
  }
  // The thread's agent drives the panel's browser session.
  host.emplace<agents::LaunchContribution>(browser::browser_launch(browser::BrowserLaunchServices::defaults()));
  host.emplace<WindowFeature>(WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<Feature> {
    return std::make_unique<BrowserFeature>(BrowserFeatureOptions{pool.find<browser::BrowserWatch>(), {}});
  }});
}

}  // namespace qc::ui
