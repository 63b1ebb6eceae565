// The local-folder page's browser over listings given by hand, the listing of real folders
// (also as the unprivileged user `nobody`, since the tests run as root), and the page in the
// palette: typing, Tab and Enter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/command_output.h"
#include "ui/palette/folder_browser.h"
#include "ui/palette/palette_fixture.h"

namespace qc::palette {
namespace {

ListedFolders listing(std::vector<std::string> names, bool truncated = false) {
  ListedFolders l;
  for (auto& n : names) l.folders.push_back({n, n == "repo"});
  l.truncated = truncated;
  return l;
}

std::vector<std::string> matched(const FolderBrowser& b) {
  std::vector<std::string> out;
  for (std::size_t i : b.matches()) out.push_back(std::get<ListedFolders>(b.listing()).folders[i].name);
  return out;
}

TEST(FolderBrowser, SplitsTheQueryAndListsOnlyANewFolderPart) {
  struct Case {
    const char* query;
    std::optional<std::string> listed;  // what the caller lists
    std::string fragment;
  };
  FolderBrowser b;
  const Case steps[] = {
      {"~", "~/", ""},           {"~/co", std::nullopt, "co"}, {"~/cod", std::nullopt, "cod"},
      {"~/code/", "~/code/", ""}, {"~/co", "~/", "co"},   {"plain", "", "plain"},
      {"/", "/", ""},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(b.set_input(s.query), s.listed) << s.query;
    EXPECT_EQ(b.fragment(), s.fragment) << s.query;
  }
}

TEST(FolderBrowser, MatchesStatusAndCompletion) {
  FolderBrowser b;
  b.set_input("~/");
  EXPECT_EQ(b.status_text(), "Loading\u2026");
  EXPECT_FALSE(b.complete());  // nothing to complete while loading
  b.receive_listing("~/other/", listing({"late"}));  // typed on since: dropped
  EXPECT_EQ(b.status_text(), "Loading\u2026");
  b.receive_listing("~/", listing({".config", "Rido", "codex", "decode", "repo"}));
  EXPECT_EQ(matched(b), (std::vector<std::string>{"Rido", "codex", "decode", "repo"}));  // hidden stays out
  EXPECT_EQ(b.status_text(), std::nullopt);

  struct Case {
    const char* query;
    std::vector<std::string> matches;
    std::optional<std::string> completed;
  };
  const Case cases[] = {
      {"~/co", {"codex", "decode"}, "~/codex/"},  // prefix matches first; one candidate gets a slash
      {"~/c", {"codex", "decode"}, "~/codex/"},
      {"~/r", {"Rido", "repo"}, std::nullopt},    // "Rido" and "repo" share only the "r" typed
      {"~/.", {".config"}, "~/.config/"},
      {"~/zzz", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(b.set_input(c.query));
    EXPECT_EQ(matched(b), c.matches) << c.query;
    EXPECT_EQ(b.complete(), c.completed) << c.query;
  }
  EXPECT_EQ(b.status_text(), "No folders match.");

  // Several candidates: their shared prefix as the first spells it, without a slash.
  FolderBrowser two;
  two.set_input("~/");
  two.receive_listing("~/", listing({"Rido", "codex", "RidoTwo"}));
  two.set_input("~/r");
  EXPECT_EQ(two.complete(), "~/Rido");
  two.set_input("~/Rido");
  EXPECT_EQ(two.complete(), std::nullopt);

  auto rows = b.folder_rows();
  b.set_input("~/re");
  rows = b.folder_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].group, "Directories");
  EXPECT_EQ(rows[0].label, "repo");
  EXPECT_EQ(rows[0].caption, "git");
  EXPECT_EQ(rows[0].action.text, "~/repo/");

  FolderBrowser failed;
  failed.set_input("/x/");
  failed.receive_listing("/x/", Failure("No such folder."));
  EXPECT_EQ(failed.status_text(), "No such folder.");
  EXPECT_FALSE(failed.complete());
  FolderBrowser empty;
  empty.set_input("/e/");
  empty.receive_listing("/e/", listing({}));
  EXPECT_EQ(empty.status_text(), "No folders here.");
  FolderBrowser many;
  many.set_input("/m/");
  many.receive_listing("/m/", listing({"a"}, true));
  many.set_input("/m/zz");
  EXPECT_EQ(many.status_text(), "Showing the first 2000 folders. Type to narrow them down.");
}

class FolderListing : public ::testing::Test {
 protected:
  qc::test::TempDir tmp;
  std::filesystem::path at(const std::string& rel) { return tmp.path() / rel; }
};

TEST_F(FolderListing, RealFoldersSortedWithLinksAndRepositories) {
  for (const char* d : {"b", "A", "c/.git", ".hidden", "target"}) std::filesystem::create_directories(at("top/" + std::string(d)));
  qc::test::write_text(at("top/file.txt"), "x");
  std::filesystem::create_directory_symlink(at("top/target"), at("top/link"));
  std::filesystem::create_symlink(at("top/file.txt"), at("top/filelink"));
  auto listed = list_folders(at("top").string(), "/");
  ASSERT_TRUE(listed) << listed.error().text();
  std::vector<std::string> names;
  for (const auto& f : listed->folders) names.push_back(f.name + (f.git ? "*" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A", "b", "c*", "link", "target"}));
  EXPECT_FALSE(listed->truncated);
  EXPECT_EQ(list_folders("top/nope", tmp.path()).error().text(), "No such folder.");
  EXPECT_EQ(list_folders("top/file.txt", tmp.path()).error().text(), "No such folder.");

  for (int i = 0; i < 2'100; ++i) std::filesystem::create_directories(at("wide/d" + std::to_string(i)));
  auto wide = list_folders(at("wide").string(), "/");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->folders.size(), kMaxListedFolders);
  EXPECT_TRUE(wide->truncated);

  EXPECT_EQ(home_relative_display("/home/u", "/home/u"), "~");
  EXPECT_EQ(home_relative_display("/home/u/src/x", "/home/u"), "~/src/x");
  EXPECT_EQ(home_relative_display("/home/user2", "/home/u"), "/home/user2");
}

TEST_F(FolderListing, AFolderNobodyMayReadSaysSo) {
  if (const char* folder = std::getenv("QC_LIST_AS_NOBODY")) {
    // The child: run as nobody by the test below.
    auto listed = list_folders(folder, "/");
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().text(), "Can't read this folder: permission denied.");
    return;
  }
  if (::geteuid() != 0 || !std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
  std::filesystem::permissions(tmp.path(), std::filesystem::perms(0755));
  std::filesystem::create_directories(at("locked/inside"));
  std::filesystem::permissions(at("locked"), std::filesystem::perms(0700));
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string out = qc::test::command_output(
      "QC_LIST_AS_NOBODY='" + at("locked").string() + "' /usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
      std::string(self) + "' --gtest_filter=FolderListing.AFolderNobodyMayReadSaysSo 2>&1; echo \"exit=$?\"");
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
}

using FolderPage = test::PaletteFixture;

TEST_F(FolderPage, TypeTabAndEnterAddAFolder) {
  std::filesystem::create_directories(root.path() / "home/code/.git");
  std::filesystem::create_directories(root.path() / "home/codex");
  std::filesystem::create_directories(root.path() / "home/docs");
  home_dir = root.path() / "home";
  start_workspace();
  auto p = open(PalettePage::of(PalettePage::Kind::LocalFolder, std::nullopt));
  p->set_query("~/");
  jobs.wait_idle();
  ASSERT_EQ(p->rows().rows().size(), 3u);
  EXPECT_EQ(p->rows().rows()[0].label, "code");
  EXPECT_EQ(p->rows().rows()[0].caption, "git");
  p->textEdited("~/do");
  EXPECT_EQ(p->rows().rows().size(), 1u);  // narrowed without listing again
  p->textEdited("~/c");
  EXPECT_TRUE(p->completeFolder());
  EXPECT_EQ(p->query(), "~/code");  // "code" and "codex" share "code"
  p->textEdited("~/cod");
  EXPECT_TRUE(p->completeFolder());
  EXPECT_EQ(p->query(), "~/code");
  p->textEdited("~/codex");
  EXPECT_TRUE(p->completeFolder());
  EXPECT_EQ(p->query(), "~/codex/");
  jobs.wait_idle();
  EXPECT_EQ(p->empty_text(), "No folders here.");
  p->confirm();  // Enter with no row chosen adds the typed folder
  jobs.wait_idle();
  EXPECT_TRUE(ws->find_project((root.path() / "home/codex").string()));
}

}  // namespace
}  // namespace qc::palette
