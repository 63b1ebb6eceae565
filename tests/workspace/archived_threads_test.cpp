// The Archive page's actions on an archived thread: unarchive, delete with and without the
// question, and a workspace that is gone.
#include "workspace_fixture.h"

#include "workspace/archived_threads.h"
#include "workspace/confirm_prompts.h"

using namespace qc;
using namespace qc::test;

namespace {

class ArchivedThreads : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  std::unique_ptr<Workspace> w;
  bool confirm_delete = true;
  std::vector<std::string> questions;
  std::vector<std::function<void()>> answers;
  std::vector<ConfirmButtons> buttons;
  int renders = 0, shown = 0;

  void SetUp() override {
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (int i = 0; i < 2; ++i) {
      SavedThread t = thread_record("t-" + std::to_string(i), project.string());
      t.archived = true;
      write_thread(t);
    }
    auto s = services();
    s.confirm_delete = [this] { return confirm_delete; };
    s.confirm = [this](ConfirmRequest r) {
      questions.push_back(std::move(r.text));
      answers.push_back(std::move(r.confirmed));
      buttons.push_back(std::move(r.buttons));
    };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
  }
  void TearDown() override { jobs.wait_idle(); }

  ArchivedThreadHandles handles(const std::string& id) {
    return {w.get(), w->find_thread(id), [this] { ++renders; }, [this] { ++shown; }};
  }
  std::vector<std::string> archived_ids() {
    std::vector<std::string> out;
    for (const auto& [project, s] : w->archived_threads()) out.push_back(s->id);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ArchivedThreads, MenuUnarchivesAndDeletes) {
  ASSERT_EQ(archived_ids(), (std::vector<std::string>{"t-0", "t-1"}));
  // Every build makes its own items, "Unarchive" then "Delete".
  auto first = archived_thread_menu({}, handles("t-0"));
  auto second = archived_thread_menu({}, handles("t-0"));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].label, "Unarchive");
  EXPECT_EQ(first[1].label, "Delete");
  EXPECT_EQ(second.size(), 2u);

  first[0].run();
  EXPECT_EQ(archived_ids(), std::vector<std::string>{"t-1"});
  EXPECT_EQ(w->active(), w->find_thread("t-0")) << "the thread is shown";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(renders, 1);

  // Delete asks first; Cancel (never answering) keeps the thread archived.
  auto menu = archived_thread_menu({}, handles("t-1"));
  menu[1].run();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(confirm_message(questions[0]).title, "Delete thread?");
  EXPECT_EQ(confirm_message(questions[0]).detail, std::optional<std::string>("This deletes the thread and its chat history."));
  EXPECT_EQ(buttons[0].cancel_id, "delete-cancel");
  EXPECT_EQ(buttons[0].confirm_id, "delete-confirm");
  EXPECT_EQ(buttons[0].confirm_label, "Delete");
  EXPECT_EQ(archived_ids(), std::vector<std::string>{"t-1"});
  answers[0]();
  EXPECT_TRUE(archived_ids().empty());
  EXPECT_EQ(w->find_thread("t-1"), nullptr);
  EXPECT_EQ(renders, 2);
}

TEST_F(ArchivedThreads, DeleteWithoutTheQuestionAndAGoneWorkspace) {
  confirm_delete = false;
  archived_thread_delete(handles("t-0"));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(archived_ids(), std::vector<std::string>{"t-1"});
  jobs.wait_idle();
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "t-0.json"));

  auto h = handles("t-1");
  w.reset();
  archived_thread_unarchive(h);
  archived_thread_delete(h);
  EXPECT_EQ(renders, 3) << "the settings view is told even when the workspace is gone";
  EXPECT_EQ(shown, 0);
}

}  // namespace
