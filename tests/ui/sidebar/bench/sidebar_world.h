#pragma once
// The benchmarks' workspace: 10 projects of 100 threads each (a quarter settled), and a sidebar
// model over it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "jobs/jobs.h"
#include "session/session.h"
#include "support/temp_dir.h"
#include "ui/sidebar/sidebar_model.h"

namespace qc::sidebar::bench {

using namespace qc;

struct World {
  qc::test::TempDir root;
  jobs::Jobs jobs;
  std::uint64_t wall = 1'700'000'000'000ull;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<SidebarModel> model;

  // Another sidebar over the same threads (the frame benchmarks give each view its own).
  std::unique_ptr<SidebarModel> make_model() {
    auto m = std::make_unique<SidebarModel>(*ws, sidebar_services());
    m->state().settled_expanded = true;  // every sidebar of the world shows its settled threads
    m->rebuild();
    return m;
  }
  std::vector<Session*> threads;
  bool grouped = false;  // the grouped list in place of the sections

  World() {
    WorkspaceServices s;
    s.jobs = &jobs;
    s.session_services = [this] {
      SessionServices ss;
      ss.jobs = &jobs;
      ss.launch.environment = process::Environment();
      ss.launch.environment.set("PATH", "/nonexistent");
      return ss;
    };
    s.draft_setup = [](const std::string& project, const Session*) {
      ThreadSetup setup;
      setup.instance = "claude";
      setup.project = project;
      return setup;
    };
    s.now = [] { return std::chrono::steady_clock::now(); };
    s.wall_ms = [this] { return wall; };
    s.tick_interval_ms = 0;
    ws = std::make_unique<Workspace>(std::nullopt, s);
    for (int p = 0; p < 10; ++p) {
      const auto dir = root.path() / ("project-" + std::to_string(p));
      std::filesystem::create_directories(dir);
      const auto index = ws->ensure_project(dir.string());
      for (int t = 0; t < 100; ++t) {
        Session* session = ws->new_thread(index);
        session->items.clear();
        session->title = "Thread " + std::to_string(p) + "-" + std::to_string(t);
        session->items.push_back(TimelineItem{item::User{"please look at the parser " + std::to_string(t), {}, 0}});
        session->items.push_back(TimelineItem{item::Assistant{"Done: the parser reads it now.", 0, {}}});
        session->status = SessionStatus::Idle;
        session->updated = wall - std::uint64_t(p * 100 + t) * 1000;
        session->settled = t % 4 == 0;
        threads.push_back(session);
      }
    }
    model = make_model();
  }

  SidebarServices sidebar_services() {
    SidebarServices ss;
    ss.now = [] { return std::chrono::steady_clock::now(); };
    ss.wall_ms = [this] { return wall; };
    ss.sidebar_order = [] { return settings_store::SidebarOrder{ProjectOrder::Added, ThreadOrder::LastMessage, 6}; };
    ss.grouped = [this] { return grouped; };
    ss.project_grouping = [](const std::string&) { return ProjectGrouping::Repository; };
    ss.machine_name = "bench";
    ss.tick_interval_ms = 0;
    return ss;
  }
  ~World() {
    model.reset();
    ws.reset();
    jobs.wait_idle();
  }
};

}  // namespace qc::sidebar::bench
