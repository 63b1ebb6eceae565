// Which editors are found, which one is preferred, and opening the active folder in one.
#include "workspace_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <sys/stat.h>

#include "workspace/workspace_editors.h"
#include "workspace/workspace_paths.h"

using namespace qc;
using namespace qc::test;

namespace {

void make_program(const std::filesystem::path& path, const std::string& body = "#!/bin/sh\n") {
  std::filesystem::create_directories(path.parent_path());
  write_text(path, body);
  ::chmod(path.c_str(), 0755);
}

TEST(Editors, DetectionSearchesPathFoldersFirstThenTheRowsNames) {
  TempDir dir;
  const auto a = dir.path() / "a", b = dir.path() / "b";
  make_program(a / "zed");
  make_program(b / "zeditor");
  make_program(b / "zed");
  make_program(b / "xdg-open");
  const auto find_in = [](std::string path) {
    return [path](const std::vector<std::string>& names) { return find_on_path(names, path); };
  };
  struct Case {
    std::string path;
    std::vector<DetectedEditor> want;
  } cases[] = {
      {b.string(), {{"Zed", b / "zeditor"}, {"File manager", b / "xdg-open"}}},
      {a.string() + ":" + b.string(), {{"Zed", a / "zed"}, {"File manager", b / "xdg-open"}}},
      {a.string(), {{"Zed", a / "zed"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(detect_editors(editor_table(), find_in(c.path)), c.want) << c.path;

  const std::vector<DetectedEditor> found = {{"Zed", "/z"}, {"Kate", "/k"}};
  EXPECT_EQ(preferred_editor_index(found, "Kate"), 1u);
  EXPECT_EQ(preferred_editor_index(found, "Cursor"), 0u) << "an editor no longer installed";
  EXPECT_EQ(preferred_editor_index(found, std::nullopt), 0u);
}

class OpenInEditor : public WorkspaceFixture {
 protected:
  std::filesystem::path bin = root.path() / "bin";
  std::filesystem::path project = root.path() / "p";
  std::filesystem::path opened = root.path() / "opened.txt";
  std::vector<std::string> remembered;

  std::unique_ptr<Workspace> open(std::optional<std::string> setting) {
    std::filesystem::create_directories(project);
    make_program(bin / "kate", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
    auto s = services();
    s.find_program = [this](const std::vector<std::string>& names) -> std::optional<std::filesystem::path> {
      if (names == std::vector<std::string>{"code"}) return bin / "missing-code";  // found, then gone
      return find_on_path(names, bin.string());
    };
    s.editor_setting = [setting] { return setting; };
    s.remember_editor = [this](const std::string& label) { remembered.push_back(label); };
    auto w = std::make_unique<Workspace>(project.string(), std::move(s));
    w->start();
    jobs.wait_idle();
    return w;
  }
};

TEST_F(OpenInEditor, ARunEditorGetsTheFolderAndBecomesThePreferredOne) {
  auto w = open("Kate");
  ASSERT_EQ(w->editors().installed().size(), 2u);
  EXPECT_EQ(w->editors().installed()[1].label, "Kate");
  EXPECT_EQ(w->editors().preferred_editor(), 1u);
  w->editors().remember_editor(0);
  remembered.clear();
  w->editors().open_in_editor(1);
  QElapsedTimer waited;
  waited.start();
  while (remembered.empty() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(remembered.empty()) << "the editor's end is reported";
  EXPECT_EQ(remembered, std::vector<std::string>{"Kate"});
  EXPECT_EQ(w->editors().preferred_editor(), 1u);
  EXPECT_EQ(read_text(opened), project.string());
}

TEST_F(OpenInEditor, AProgramThatCannotStartIsReportedAndNotRemembered) {
  auto w = open(std::nullopt);
  ASSERT_EQ(w->editors().installed()[0].label, "VS Rido");
  w->editors().open_in_editor(0);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].kind, "error");
  EXPECT_EQ(toasts[0].title.rfind("Couldn't start VS Rido: ", 0), 0u) << toasts[0].title;
  QCoreApplication::processEvents();
  EXPECT_TRUE(remembered.empty());
  w->editors().open_in_editor(5);  // no such editor: nothing happens
  EXPECT_EQ(toasts.size(), 1u);
}

}  // namespace
