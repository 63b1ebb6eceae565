// The commands a chosen thread menu entry runs through the frame: on the threads the menu
// captured (looked up again), asking first where the settings say, copying through the clipboard.
#include <gtest/gtest.h>

#include "ui/workspace/frame_model.h"
#include "workspace/workspace_fixture.h"
#include "workspace/workspace_undo.h"

namespace qc::ui {
namespace {

class ThreadCommands : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  std::unique_ptr<Workspace> w;
  std::unique_ptr<FrameModel> frame;
  FrameSettings settings;
  std::vector<QString> clipboard;

  void SetUp() override {
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (int i = 0; i < 4; ++i) {
      SavedThread t = test::thread_record("t-" + std::to_string(i), project.string());
      t.updated = 1000 + i;
      write_thread(t);
    }
    auto s = services();
    s.text_model_missing = [](const std::string&) { return true; };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
    WindowServices window;
    window.workspace = w.get();
    window.clipboard = [this](const QString& text) { clipboard.push_back(text); };
    frame = std::make_unique<FrameModel>(std::move(window));
    settings.confirm_archive = false;
    frame->set_settings([this] { return settings; });
  }
  void TearDown() override {
    frame.reset();
    jobs.wait_idle();
  }

  Session* t(int i) { return w->find_thread("t-" + std::to_string(i)); }
  bool run(MenuCommand command, std::vector<std::uint64_t> threads = {}) {
    MenuAction action;
    action.command = command;
    action.threads = std::move(threads);
    return frame->run_thread_command(action);
  }
  ConfirmDialogModel& dialog() { return *frame->confirm_dialog_model(); }
};

TEST_F(ThreadCommands, MenuCommandsActOnTheCapturedThreads) {
  // A thread gone since the menu was built is skipped.
  EXPECT_TRUE(run(MenuCommand::SettleThreads, {w->thread_key(t(0)), 999}));
  EXPECT_TRUE(t(0)->settled);

  EXPECT_FALSE(run(MenuCommand::CopyPath));
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().title, "Path unavailable");
  EXPECT_TRUE(run(MenuCommand::CopyThreadPath, {w->thread_key(t(1))}));
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0].toStdString(), project.string());
  EXPECT_EQ(toasts.back().title, "Path copied");

  EXPECT_FALSE(run(MenuCommand::RegenerateTitles, {w->thread_key(t(1))}))
      << "nothing could run";
  EXPECT_EQ(toasts.back().title, "Failed to regenerate thread title");

  settings.confirm_archive = true;
  run(MenuCommand::ArchiveThread, {w->thread_key(t(2))});
  EXPECT_FALSE(t(2)->archived);
  ASSERT_TRUE(dialog().is_open());
  EXPECT_EQ(dialog().title().toStdString(), "Archive thread \"Thread t-2\"?");
  EXPECT_FALSE(dialog().destructive()) << "archiving can be undone: the normal style";
  dialog().confirm();
  EXPECT_TRUE(t(2)->archived);
}

TEST_F(ThreadCommands, ArchivingASelectionAsksByCountThenArchivesEachInOrder) {
  settings.confirm_archive = true;
  run(MenuCommand::ArchiveBySettling, {w->thread_key(t(0)), w->thread_key(t(1)), w->thread_key(t(2))});
  ASSERT_TRUE(dialog().is_open());
  EXPECT_EQ(dialog().title().toStdString(), "Archive 3 threads?");
  dialog().confirm();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(t(i)->archived) << i;
  EXPECT_EQ(w->undo().undo_bar_label().value_or("<none>"), "Archived 3 threads");
}

}  // namespace
}  // namespace qc::ui
