// What the modules hook into the workspace: their wiring of its services, the thread hooks as
// threads come, change and go, and the quit hooks after the save and the agents' stop.
#include "workspace_fixture.h"

#include <algorithm>

#include "modules/module_host.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace_housekeeping.h"

namespace qc::test {
namespace {

class ModuleHooks : public WorkspaceFixture {
 protected:
  modules::ModuleHost pool;
  std::vector<std::string> log;  // what the hooks saw, in order

  void SetUp() override {
    ThreadHooks hooks;
    hooks.made = [this](Workspace&, Session& s) { log.push_back("made " + s.id); };
    hooks.changed = [this](Workspace&, Session& s) { log.push_back("changed " + s.id); };
    hooks.removed = [this](Workspace& w, Session& s) {
      log.push_back("removed " + s.id + (w.find_thread(s.id) ? " while listed" : ""));
    };
    hooks.file_removed = [this](const std::string& id) {
      // On the writer's lane, once the file is gone.
      log.push_back("file removed " + id + (std::filesystem::exists(threads_dir / (id + ".json")) ? " early" : ""));
    };
    pool.emplace<ThreadHooks>(std::move(hooks));
    pool.emplace<WorkspaceWiring>(WorkspaceWiring{[this](WorkspaceServices& s) {
      s.refresh_usage = [this] { log.push_back("usage refreshed"); };
    }});
  }

  std::unique_ptr<Workspace> start_with_hooks() {
    auto s = services();
    s.modules = &pool;
    auto w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
    return w;
  }
};

TEST_F(ModuleHooks, ThreadsAreToldAsTheyComeChangeAndGo) {
  write_thread(thread_record("t-saved", (root.path() / "p").string()));
  auto w = start_with_hooks();
  Session* saved = w->find_thread("t-saved");
  ASSERT_NE(saved, nullptr);
  // A restored thread is made too, as is the draft the start opens.
  std::vector<std::string> made;
  for (Session* s : w->threads()) made.push_back("made " + s->id);
  std::sort(made.begin(), made.end());
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, made);
  const auto project = w->project_of(saved);
  ASSERT_TRUE(project);

  log.clear();
  saved->notify();
  EXPECT_EQ(log, std::vector<std::string>{"changed t-saved"});

  log.clear();
  w->delete_thread(saved, false);
  jobs.wait_idle();
  EXPECT_EQ(log, (std::vector<std::string>{"removed t-saved", "file removed t-saved"}));

  // The wiring filled in its part of the services the workspace was made over.
  log.clear();
  w->housekeeping().tick();
  EXPECT_EQ(log, std::vector<std::string>{"usage refreshed"});

  // A quitting workspace tells no change.
  log.clear();
  Session* fresh = w->new_thread(*project);
  ASSERT_NE(fresh, nullptr);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "made " + fresh->id);
  w->quit();
  log.clear();
  fresh->notify();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace qc::test
