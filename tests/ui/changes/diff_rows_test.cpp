// The changes panel's rules: count and icon texts, side-by-side pairing and the line budget.
#include <gtest/gtest.h>

#include "diff_fixture.h"

#include "ui/changes/diff_rows.h"

namespace qc::transcript {
namespace {

using git::DiffFile;
using git::DiffLine;
using K = git::DiffLineKind;

TEST(DiffRules, CountsAndIcons) {
  for (auto [n, text] : std::vector<std::pair<std::uint64_t, const char*>>{
           {0, "0"}, {999, "999"}, {1000, "1k"}, {1234, "1.2k"}, {1999, "2k"}, {12345, "12.3k"}, {1049, "1k"}})
    EXPECT_EQ(format_count(n), text) << n;
  for (auto [path, icon] : std::vector<std::pair<const char*, const char*>>{
           {"Makefile", "icons/file.svg"},
           {"a/b.d/c", "icons/file.svg"},
           {"README.MD", "icons/file-text.svg"},
           {"src/main.CPP", "icons/file-code.svg"},
           {"x.swift", "icons/file-code.svg"},
           {"notes.", "icons/file.svg"},
           {"img.png", "icons/file.svg"}})
    EXPECT_EQ(file_icon_for(path), icon) << path;
  EXPECT_EQ(diff_title(1, std::nullopt), "1 changed files");
  EXPECT_EQ(diff_title(2, std::nullopt), "2 changed files");
  EXPECT_EQ(diff_title(3, std::string("src/a.rs")), "src/a.rs");
}

using test::line;

TEST(DiffRules, SideBySidePairsRunsOfRemovedAndAdded) {
  const std::vector<DiffLine> lines = {line(K::Hunk, "@@ -1,4 +1,2 @@", {}, {}), line(K::Context, "a", 1, 1),
                                       line(K::Removed, "b", 2, {}),         line(K::Removed, "c", 3, {}),
                                       line(K::Removed, "d", 4, {}),         line(K::Added, "B", {}, 2),
                                       line(K::Added, "only new", {}, 3)};
  const auto pairs = pair_side_by_side(lines);
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_TRUE(pairs[0].full);
  EXPECT_EQ(pairs[1].old_line->text, "a");
  EXPECT_EQ(pairs[1].new_line->text, "a");
  EXPECT_EQ(pairs[2].old_line->text, "b");
  EXPECT_EQ(pairs[2].new_line->text, "B");
  EXPECT_EQ(pairs[3].old_line->text, "c");
  EXPECT_EQ(pairs[3].new_line->text, "only new");
  EXPECT_EQ(pairs[4].old_line->text, "d");
  EXPECT_FALSE(pairs[4].new_line);

  // An added run with no removed run before it fills only the new side.
  const auto added_only = pair_side_by_side({line(K::Added, "x", {}, 1), line(K::Context, "y", 1, 2)});
  ASSERT_EQ(added_only.size(), 2u);
  EXPECT_FALSE(added_only[0].old_line);
  EXPECT_EQ(added_only[0].new_line->text, "x");
}

DiffFile big_file(std::string path, std::uint32_t lines) {
  DiffFile f;
  f.path = std::move(path);
  for (std::uint32_t i = 1; i <= lines; ++i) f.lines.push_back(line(K::Added, "l", {}, i));
  f.added = lines;
  return f;
}

TEST(DiffRules, OneLineBudgetAcrossFilesWithCollapsedAndBinaryFiles) {
  std::vector<DiffFile> files;
  for (int i = 0; i < 5; ++i) files.push_back(big_file("f" + std::to_string(i), 1500));
  auto rows = diff_rows(files, {}, false);
  std::vector<std::size_t> shown(5, 0), more(5, 0);
  for (const auto& r : rows) {
    if (r.kind == DiffRowKind::Line) ++shown[r.file];
    if (r.kind == DiffRowKind::More) more[r.file] = r.more;
  }
  EXPECT_EQ(shown, (std::vector<std::size_t>{1500, 1500, 1000, 0, 0}));
  EXPECT_EQ(more, (std::vector<std::size_t>{0, 0, 500, 1500, 1500}));
  EXPECT_EQ(rows.front().added, 1500u) << "counts cover every line, not only those shown";

  // A collapsed file costs only its header and leaves the budget to the next.
  rows = diff_rows(files, {"f0", "f1"}, false);
  std::size_t f2 = 0, f4 = 0;
  for (const auto& r : rows) {
    if (r.kind == DiffRowKind::Line && r.file == 2) ++f2;
    if (r.kind == DiffRowKind::Line && r.file == 4) ++f4;
    if (r.kind != DiffRowKind::File) {
      EXPECT_GE(r.file, 2u);
    }
  }
  EXPECT_EQ(f2, 1500u);
  EXPECT_EQ(f4, 1000u);

  DiffFile bin;
  bin.path = "logo.png";
  bin.binary = true;
  rows = diff_rows({bin}, {}, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].added) << "a binary file has no counts";
  EXPECT_EQ(rows[1].kind, DiffRowKind::Binary);

  // An empty file that came or went says so under its header; a collapsed one shows only the header.
  for (auto change : {git::DiffFileChange::Added, git::DiffFileChange::Deleted}) {
    DiffFile empty;
    empty.path = "empty.txt";
    empty.change = change;
    rows = diff_rows({empty}, {}, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].added, 0u);
    EXPECT_EQ(rows[1].kind, DiffRowKind::EmptyFile);
    EXPECT_EQ(rows[1].change, change);
    EXPECT_EQ(diff_rows({empty}, {"empty.txt"}, false).size(), 1u);
  }
}

TEST(DiffRules, NumberCellsFitTheWidestShownNumber) {
  DiffFile f;
  f.path = "a.c";
  f.lines = {line(K::Hunk, "@@", {}, {}), line(K::Context, "x", 98, 99), line(K::Added, "y", {}, 100)};
  auto rows = diff_rows({f}, {}, true);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].kind, DiffRowKind::Line) << "a hunk header stays whole in two columns";
  EXPECT_EQ(rows[2].kind, DiffRowKind::Pair);
  EXPECT_EQ(rows[2].digits, 3);
  EXPECT_EQ(rows[3].old_side, std::nullopt);
  EXPECT_EQ(rows[3].new_side->number, 100u);
}

}  // namespace
}  // namespace qc::transcript
