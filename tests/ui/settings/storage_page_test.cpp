// The Storage page without a window: the folder rows and how each folder is found, the default
// location note, the inactive-worktree control and the switches, over the real settings engine.
#include <gtest/gtest.h>

#include <fstream>

#include "store/dirs.h"
#include "ui/settings/storage/storage_folders.h"
#include "ui/settings/storage/storage_page.h"
#include "ui/settings/settings_fixture.h"

namespace qc::ui {
namespace {

using testing::OpenSettingsFixture;

TEST(StorageFolders, WhereEachFolderIs) {
  const std::filesystem::path data = "/d/quorline-code";
  const std::filesystem::path settings = "/c/quorline-code/settings.json";
  struct Case {
    const char* stored;
    bool data_dir;
    std::optional<std::string> worktrees;
  } cases[] = {
      {"", true, "/d/quorline-code/worktrees"},
      {"   ", true, "/d/quorline-code/worktrees"},   // blank is the default
      {"~/worktrees", true, "/home/u/worktrees"},
      {"  /mnt/fast/wt  ", true, "/mnt/fast/wt"},
      {"relative/wt", true, std::nullopt},           // it would name a folder under whatever is current
      {"-rf", true, std::nullopt},                   // never reaches the opener as an option
      {"~", true, "/home/u"},
      {"~name", true, "/home/u/name"},               // below the home folder, where new worktrees go
      {"~//wt", true, "/home/u/wt"},
      {"~/wt", false, "/home/u/wt"},
      {"", false, std::nullopt},                     // no data folder: no default
      {"/srv/wt", false, "/srv/wt"},
  };
  for (const Case& c : cases) {
    const StorageFolders f =
        storage_folders(c.stored, c.data_dir ? std::optional(data) : std::nullopt, settings, std::string_view("/home/u"));
    const std::optional<std::string> got = f.worktrees ? std::optional(f.worktrees->string()) : std::nullopt;
    EXPECT_EQ(got, c.worktrees) << '"' << c.stored << '"';
    EXPECT_EQ(f.settings, std::filesystem::path("/c/quorline-code"));
    EXPECT_EQ(f.threads.has_value(), c.data_dir);
    EXPECT_EQ(f.scratch.has_value(), c.data_dir);
  }
  EXPECT_FALSE(storage_folders("", data, std::nullopt, std::nullopt).settings) << "no settings path";
}

TEST(StorageFolders, TheDefaultNoteWhileTheLocationIsBlank) {
  const std::filesystem::path fallback = std::string(std::getenv("HOME") ? std::getenv("HOME") : "/nowhere") + "/wt";
  EXPECT_EQ(default_location_note("", fallback), "Default: ~/wt");
  EXPECT_EQ(default_location_note(" \t ", fallback), "Default: ~/wt");
  EXPECT_FALSE(default_location_note("~/elsewhere", fallback));
  EXPECT_FALSE(default_location_note("", std::nullopt)) << "no data folder, no note";
}

class StoragePageTest : public OpenSettingsFixture {
 protected:
  void SetUp() override {
    OpenSettingsFixture::SetUp();
    view->showPage("storage");
    jobs.wait_idle();  // the folder checks
  }
  void set(const std::function<void(Settings&)>& edit) {
    service->update(edit);
    jobs.wait_idle();
  }
};

TEST_F(StoragePageTest, SectionsRowsAndTheDefaultNote) {
  ASSERT_EQ(view->section_list().count(), 2);
  EXPECT_EQ(rows(0).size(), 5u);
  EXPECT_EQ(rows(1).size(), 4u);
  const SettingRowData* location = find("storage-worktrees-location");
  ASSERT_TRUE(location);
  EXPECT_TRUE(location->note.startsWith("Default: ")) << location->note.toStdString();
  EXPECT_TRUE(location->note.endsWith("quorline-code/worktrees"));
  EXPECT_FALSE(location->resettable);
  ASSERT_EQ(location->parts.size(), 1u);
  EXPECT_EQ(location->parts[0].kind, RowPart::Kind::Input);
  EXPECT_EQ(location->parts[0].placeholder, "Default");

  view->commitText(QStringLiteral("worktrees_dir"), QStringLiteral("  ~/wt  "));
  EXPECT_EQ(saved().worktrees_dir, "~/wt") << "trimmed";
  location = find("storage-worktrees-location");
  EXPECT_TRUE(location->note.isEmpty()) << "a stored location has no default note";
  EXPECT_TRUE(location->resettable);
  EXPECT_EQ(location->parts[0].text, "~/wt");
  view->resetRow(QStringLiteral("storage-worktrees-location"));
  EXPECT_EQ(saved().worktrees_dir, "");
  EXPECT_TRUE(find("storage-worktrees-location")->note.startsWith("Default: "));
}

// The inactive-worktree control: "Off" and the switch, or the stepper at its day count.
TEST_F(StoragePageTest, TheInactiveControlOffEightOneAndTheLimit) {
  auto parts = [&] { return find("storage-worktrees-inactive")->parts; };
  ASSERT_EQ(parts().size(), 2u);
  EXPECT_EQ(parts()[0].kind, RowPart::Kind::Text);
  EXPECT_EQ(parts()[0].text, "Off");
  EXPECT_EQ(parts()[1].id, "cleanup-inactive-toggle");
  EXPECT_FALSE(parts()[1].checked);

  view->toggleSwitch(QStringLiteral("storage-worktrees-inactive"), QStringLiteral("cleanup-inactive-toggle"));
  EXPECT_EQ(saved().cleanup_inactive_worktrees, 8u);
  ASSERT_EQ(parts()[0].kind, RowPart::Kind::Stepper);
  EXPECT_EQ(parts()[0].id, "cleanup-inactive");
  EXPECT_EQ(parts()[0].number, 8);
  EXPECT_EQ(parts()[0].more, 9);
  EXPECT_EQ(parts()[0].text, "days");
  EXPECT_TRUE(parts()[1].checked);

  view->stepTo(QStringLiteral("storage-worktrees-inactive"), QStringLiteral("cleanup-inactive"), parts()[0].more);
  EXPECT_EQ(saved().cleanup_inactive_worktrees, 9u);
  set([](Settings& s) { s.cleanup_inactive_worktrees = 1; });
  EXPECT_FALSE(parts()[0].can_less);
  EXPECT_TRUE(parts()[0].can_more);
  set([](Settings& s) { s.cleanup_inactive_worktrees = 3649; });
  view->stepTo(QStringLiteral("storage-worktrees-inactive"), QStringLiteral("cleanup-inactive"), parts()[0].more);
  EXPECT_EQ(saved().cleanup_inactive_worktrees, 3650u);
  EXPECT_FALSE(parts()[0].can_more);

  // Off and on again starts from 8 days, not the count chosen before.
  view->toggleSwitch(QStringLiteral("storage-worktrees-inactive"), QStringLiteral("cleanup-inactive-toggle"));
  EXPECT_FALSE(saved().cleanup_inactive_worktrees);
  EXPECT_FALSE(find("storage-worktrees-inactive")->resettable);
  view->toggleSwitch(QStringLiteral("storage-worktrees-inactive"), QStringLiteral("cleanup-inactive-toggle"));
  EXPECT_EQ(saved().cleanup_inactive_worktrees, 8u);
}

TEST_F(StoragePageTest, TheSwitchesWriteTheOppositeOfWhatTheyShow) {
  struct Case {
    const char* row;
    const char* part;
    bool Settings::*value;
  } cases[] = {
      {"storage-worktrees-deleted", "cleanup-deleted", &Settings::cleanup_deleted_worktrees},
      {"storage-worktrees-merged", "cleanup-merged", &Settings::cleanup_merged_worktrees},
      {"storage-worktrees-unchanged", "cleanup-unchanged", &Settings::cleanup_unchanged_worktrees},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(part(QString::fromLatin1(c.part))->checked) << c.part;
    view->toggleSwitch(QString::fromLatin1(c.row), QString::fromLatin1(c.part));
    EXPECT_TRUE(saved().*c.value) << c.part;
    EXPECT_TRUE(part(QString::fromLatin1(c.part))->checked) << c.part;
    EXPECT_TRUE(find(QString::fromLatin1(c.row))->resettable) << c.part;
  }
}

// "Open" is enabled only for a folder that exists, and hands the opener its file:// URL; a
// relative location shows "Unavailable", one naming a file shows its path, both disabled.
TEST_F(StoragePageTest, EachOpenButtonOnlyForAnExistingFolder) {
  auto button = [&](const char* id) { return part(QString::fromLatin1(id)); };
  for (const char* id : {"open-settings-dir", "open-threads-dir", "open-worktrees-dir", "open-scratch-dir"})
    EXPECT_TRUE(button(id)->disabled) << id << ": nothing exists yet";

  const std::filesystem::path data = *data_dir();
  std::filesystem::create_directories(data / "threads");
  std::filesystem::create_directories(data / "worktrees");
  view->showPage("storage");  // shown again: the folders are looked at again
  jobs.wait_idle();
  EXPECT_FALSE(button("open-threads-dir")->disabled);
  EXPECT_FALSE(button("open-worktrees-dir")->disabled);
  EXPECT_TRUE(button("open-scratch-dir")->disabled);
  EXPECT_TRUE(find("Threads")->description.endsWith("data/quorline-code/threads"));
  view->pressButton(QString(), QStringLiteral("open-threads-dir"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString((data / "threads").string())).toString());
  view->pressButton(QString(), QStringLiteral("open-scratch-dir"));
  EXPECT_EQ(opened.size(), 1u) << "a folder that is not there is not opened";

  set([](Settings& s) { s.worktrees_dir = "relative/wt"; });
  EXPECT_EQ(find("Worktrees")->description, "Unavailable");
  EXPECT_TRUE(button("open-worktrees-dir")->disabled);
  view->pressButton(QString(), QStringLiteral("open-worktrees-dir"));
  EXPECT_EQ(opened.size(), 1u);

  const std::filesystem::path file = root.path() / "a-file";
  std::ofstream(file) << "x";
  set([&](Settings& s) { s.worktrees_dir = file.string(); });
  EXPECT_EQ(find("Worktrees")->description.toStdString(), file.string());
  EXPECT_TRUE(button("open-worktrees-dir")->disabled) << "a file is not a folder";

  set([](Settings& s) { s.worktrees_dir = "~/wt"; });
  std::filesystem::create_directories(root.path() / "home" / "wt");
  view->showPage("storage");
  jobs.wait_idle();
  EXPECT_EQ(find("Worktrees")->description, "~/wt");
  EXPECT_FALSE(button("open-worktrees-dir")->disabled);
}

}  // namespace
}  // namespace qc::ui
