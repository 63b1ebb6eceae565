#include "git/diff.h"
#include "git/turn_snapshot.h"
#include "jobs/jobs.h"
#include "git_sandbox.h"
#include "text/utf8.h"

namespace qc::git::test {
namespace {

using Diff = GitSandbox;

std::vector<DiffLineKind> kinds(const DiffFile& f) {
  std::vector<DiffLineKind> out;
  for (const auto& l : f.lines) out.push_back(l.kind);
  return out;
}

TEST(DiffParsing, NumbersLinesAndKeepsLateFileHeadersAsChanges) {
  const std::string text =
      "diff --git a/dir b/x b/dir b/x\n"
      "index 1..2 100644\n"
      "--- a/dir b/x\n"
      "+++ b/dir b/x\n"
      "@@ -3 +3 @@ ctx\n"
      " same\n"
      "---gone\n"
      "+++added\r\n"
      "\\ No newline at end of file\n"
      "diff --git a/new b/new\n"
      "@@ -0,0 +1,2 @@\n"
      "+a\n"
      "+b\n"
      "diff --git a/img b/img\n"
      "Binary files a/img and b/img differ\n"
      "diff --git a/bad b/bad\n"
      "@@ -x +1 @@\n"
      " c\n";
  auto files = parse_diff(text, false);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].path, "x");
  using K = DiffLineKind;
  EXPECT_EQ(kinds(files[0]), (std::vector<K>{K::Hunk, K::Context, K::Removed, K::Added}));
  EXPECT_EQ(files[0].lines[1], (DiffLine{"same", 3, 3, K::Context}));
  EXPECT_EQ(files[0].lines[2], (DiffLine{"--gone", 4, std::nullopt, K::Removed}));
  EXPECT_EQ(files[0].lines[3], (DiffLine{"++added", std::nullopt, 4, K::Added}));
  EXPECT_EQ(files[0].added, 1u) << "lines that look like headers count as lines";
  EXPECT_EQ(files[0].removed, 1u);
  EXPECT_EQ(files[1].added, 2u);
  EXPECT_EQ(files[1].removed, 0u);
  EXPECT_EQ(files[1].lines[1], (DiffLine{"a", std::nullopt, 1, K::Added}));
  EXPECT_TRUE(files[2].binary);
  EXPECT_TRUE(files[2].lines.empty());
  EXPECT_EQ(files[3].lines[1], (DiffLine{"c", 0, 0, K::Context}));

  // A minified line of megabytes is cut where it is read, at a character, and numbered as usual.
  const std::string wide = "diff --git a/min.js b/min.js\n@@ -1 +1 @@\n-" + std::string(3'000'000, 'x') + "\n+" +
                           std::string(kMaxDiffLineBytes - 1, 'y') + "\xC3\xA9z\n";
  auto minified = parse_diff(wide, false);
  ASSERT_EQ(minified.size(), 1u);
  ASSERT_EQ(minified[0].lines.size(), 3u);
  EXPECT_LE(minified[0].lines[1].text.size(), kMaxDiffLineBytes);
  EXPECT_TRUE(minified[0].lines[1].text.ends_with("\xE2\x80\xA6"));
  EXPECT_EQ(minified[0].lines[1].old_line, 1u);
  EXPECT_LE(minified[0].lines[2].text.size(), kMaxDiffLineBytes);
  EXPECT_TRUE(text::is_valid_utf8(minified[0].lines[2].text));
  EXPECT_EQ(minified[0].lines[2].new_line, 1u);

  EXPECT_EQ(parse_hunk_start("-+12,4", '-'), 12u);
  EXPECT_FALSE(parse_hunk_start("+12", '-'));
  EXPECT_FALSE(parse_hunk_start("-,4", '-'));
}

TEST(DiffParsing, ALargeDiffSpreadOverJobsParsesAsInOnePiece) {
  // Files of several sizes, one with a line to cut, so the stretches end at different headers.
  std::string text;
  for (int f = 0; f < 60; ++f) {
    const std::string name = "f" + std::to_string(f);
    text += "diff --git a/" + name + " b/" + name + "\n--- a/" + name + "\n+++ b/" + name + "\n@@ -1,3 +1,3 @@\n";
    for (int l = 0; l < 1000 + 41 * f; ++l)
      text += (l % 3 == 0 ? " context line " : l % 3 == 1 ? "-old line " : "+new line ") + std::to_string(l) + "\n";
    if (f == 41) text += "+" + std::string(kMaxDiffLineBytes * 2, 'w') + "\n";
  }
  ASSERT_GT(text.size(), 3u * 512 * 1024) << "large enough for several stretches";
  const auto whole = parse_diff(text, false);
  jobs::Jobs jobs;
  auto spread = parse_diff(text, false, &jobs);
  ASSERT_EQ(spread.size(), 60u);
  EXPECT_TRUE(spread == whole);
  EXPECT_EQ(spread[41].lines.back().text.size(), kMaxDiffLineBytes - 3 + std::string_view("\xE2\x80\xA6").size());
  EXPECT_EQ(spread[59].lines[2], (DiffLine{"old line 1", 2, std::nullopt, DiffLineKind::Removed}));
  // A file taken out of its diff keeps its lines' text.
  DiffFile last = spread.back();
  spread.clear();
  EXPECT_EQ(last.lines[3].text, "new line 2");
  EXPECT_EQ(last.added, whole.back().added);
}

TEST_F(Diff, ReadsBetweenSnapshotTreesWhateverTheConfigSays) {
  const auto repo = make_repo("r");
  const std::string odd = "we\"ird\tname";
  write("r/a.txt", "one\n\ntwo\n");
  write("r/" + odd, "x\n");
  write("r/spaces", "if (x) {\n  y();\n}\n");
  git(repo, {"add", "."});
  git(repo, {"commit", "-q", "-m", "files"});
  auto index = SnapshotIndex::create();
  auto base = snapshot_tree(repo, index->path());
  ASSERT_TRUE(base);
  write("r/a.txt", "one\n\nTWO\n");
  write("r/" + odd, "y\n");
  write("r/spaces", "if (x) {\n    y();\n}\n");
  auto head = snapshot_tree(repo, index->path());
  ASSERT_TRUE(head);

  // Settings that would change prefixes, quoting, blank context lines and colours.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"diff.noprefix", "true"},
                                                                                   {"diff.mnemonicPrefix", "true"},
                                                                                   {"core.quotePath", "true"},
                                                                                   {"diff.suppressBlankEmpty", "true"},
                                                                                   {"color.ui", "always"},
                                                                                   {"diff.relative", "true"}}) {
    git(repo, {"config", key, value});
  }
  auto files = read_diff(repo, *base, *head, std::nullopt, false);
  ASSERT_TRUE(files) << files.error().text();
  ASSERT_EQ(files->size(), 3u);
  EXPECT_EQ((*files)[0].path, "a.txt");
  // The blank context line keeps its number: the line after it is 3.
  const auto& a = (*files)[0].lines;
  ASSERT_GE(a.size(), 4u);
  EXPECT_EQ(a[2], (DiffLine{"", 2, 2, DiffLineKind::Context}));
  EXPECT_EQ(a[3], (DiffLine{"two", 3, std::nullopt, DiffLineKind::Removed}));
  EXPECT_EQ((*files)[2].path, odd);

  auto one = read_diff(repo, *base, *head, odd, false);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].path, odd);

  auto hidden = read_diff(repo, *base, *head, std::string("spaces"), true);
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->empty());

  // Empty files that come and go stay in the diff with whitespace hidden, marked as such.
  write("r/empty-gone", "");
  git(repo, {"add", "."});
  git(repo, {"commit", "-q", "-m", "empty"});
  auto before = snapshot_tree(repo, index->path());
  ASSERT_TRUE(before);
  std::filesystem::remove(path("r/empty-gone"));
  write("r/empty-new", "");
  auto after = snapshot_tree(repo, index->path());
  ASSERT_TRUE(after);
  for (bool hide : {true, false}) {
    auto empties = read_diff(repo, *before, *after, std::nullopt, hide);
    ASSERT_TRUE(empties);
    ASSERT_EQ(empties->size(), 2u) << hide;
    EXPECT_EQ((*empties)[0].path, "empty-gone");
    EXPECT_EQ((*empties)[0].change, DiffFileChange::Deleted);
    EXPECT_EQ((*empties)[1].path, "empty-new");
    EXPECT_EQ((*empties)[1].change, DiffFileChange::Added);
  }

  auto bad = read_diff(repo, "--output=" + path("written"), *head, std::nullopt, false);
  EXPECT_FALSE(bad);
  EXPECT_FALSE(std::filesystem::exists(path("written")));
}

}  // namespace
}  // namespace qc::git::test
