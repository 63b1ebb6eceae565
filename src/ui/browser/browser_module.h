#pragma once
// The browser module: what it brings to the program, registered once at start-up.

#include "modules/module_host.h"

namespace qc {
struct ThreadHooks;
}
namespace qc::jobs {
class Jobs;
}

namespace qc::ui {

// The app-wide watch of browser sessions, what a thread's agent gets to drive its session, the
// session's close once the thread's file is gone, and the browser panel.
class BrowserModule : public modules::Module {
 public:
  std::string_view name() const override { return "browser"; }
  void attach(modules::ModuleHost& host) override;
};

// A deleted thread's session closes once its file is gone, on a thread of its own.
ThreadHooks browser_thread_hooks(jobs::Jobs& jobs);

}  // namespace qc::ui
