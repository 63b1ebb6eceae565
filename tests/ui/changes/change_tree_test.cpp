#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/changes/change_tree.h"
#include "ui/changes/row_list_model.h"

namespace qc::transcript {
namespace {

using RowKind = ChangeRow::Kind;
const std::optional<std::uint64_t> bin;

ChangeRow folder(std::string name, std::string key, int depth, bool open, std::uint64_t a, std::uint64_t r) {
  return {RowKind::Folder, std::move(name), std::move(key), depth, open, a, r};
}
ChangeRow file(std::string name, std::string path, int depth, std::optional<std::uint64_t> a,
               std::optional<std::uint64_t> r) {
  return {RowKind::File, std::move(name), std::move(path), depth, false, a, r};
}

TEST(ChangeTree, FlattenedRows) {
  struct Case {
    const char* what;
    std::vector<FileChange> files;
    std::set<std::string> open;
    std::vector<ChangeRow> rows;
    std::set<std::string> all_folders;
  };
  const Case cases[] = {
      {"one file deep: one merged folder, folded",
       {{"src/ui/changes.rs", 2, 1}},
       {},
       {folder("src/ui", "src/ui", 0, false, 2, 1)},
       {"src/ui"}},
      {"unfolded: the file one level in",
       {{"src/ui/changes.rs", 2, 1}},
       {"src/ui"},
       {folder("src/ui", "src/ui", 0, true, 2, 1), file("changes.rs", "src/ui/changes.rs", 1, 2, 1)},
       {"src/ui"}},
      {"folders before files",
       {{"a.txt", 1, 0}, {"docs/b.md", 3, 2}},
       {},
       {folder("docs", "docs", 0, false, 3, 2), file("a.txt", "a.txt", 0, 1, 0)},
       {"docs"}},
      {"a folder with a file of its own is not merged; binary adds nothing",
       {{"a/x.png", bin, bin}, {"a/b/c/y.txt", 4, 0}, {"a/b/c/z.txt", 1, 1}},
       {"a", "a/b/c"},
       {folder("a", "a", 0, true, 5, 1), folder("b/c", "a/b/c", 1, true, 5, 1), file("y.txt", "a/b/c/y.txt", 2, 4, 0),
        file("z.txt", "a/b/c/z.txt", 2, 1, 1), file("x.png", "a/x.png", 1, bin, bin)},
       {"a", "a/b/c"}},
      {"folders in byte order, a key open below a folded folder stays hidden",
       {{"b/1", 1, 0}, {"B/2", 1, 0}, {"a/q/3", 1, 0}, {"a/r/4", 1, 0}},
       {"a/q"},
       {folder("B", "B", 0, false, 1, 0), folder("a", "a", 0, false, 2, 0), folder("b", "b", 0, false, 1, 0)},
       {"B", "a", "a/q", "a/r", "b"}},
      {"only top-level files", {{"x", 1, 1}, {"y", bin, bin}}, {}, {file("x", "x", 0, 1, 1), file("y", "y", 0, bin, bin)}, {}},
  };
  for (const auto& c : cases) {
    const auto tree = build_change_tree(c.files);
    EXPECT_EQ(flatten_change_tree(tree, [&](const std::string& k) { return c.open.count(k) > 0; }), c.rows) << c.what;
    EXPECT_EQ(collect_folder_keys(tree), c.all_folders) << c.what;
  }
  EXPECT_EQ(folder_totals(build_change_tree({{"a/x", 3, 1}, {"y", bin, bin}, {"b/c/d", 2, 2}})),
            (std::pair<std::uint64_t, std::uint64_t>{5, 3}));
}

TEST(RowListModel, ARebuildIsAppliedAsItsChanges) {
  RowListModel model;
  model.apply({1, 2, 3, 4}, {"a", "b", "c", "d"});
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Unfolding "b": b changes in place, two rows come after it.
  model.apply({1, 20, 21, 22, 3, 4}, {"a", "b", "b/1", "b/2", "c", "d"});
  EXPECT_EQ(reset.count(), 0);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 2);
  EXPECT_EQ(inserted[0][2].toInt(), 3);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
  EXPECT_EQ(model.rows(), (QList<QVariant>{1, 20, 21, 22, 3, 4}));
  // Folding it again, and a change at the end.
  model.apply({1, 2, 3, 40}, {"a", "b", "c", "d"});
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][1].toInt(), 2);
  EXPECT_EQ(removed[0][2].toInt(), 3);
  EXPECT_EQ(model.rows(), (QList<QVariant>{1, 2, 3, 40}));
  EXPECT_EQ(changed.count(), 3);
  model.apply({}, {});
  EXPECT_EQ(model.count(), 0);
}

}  // namespace
}  // namespace qc::transcript

#include "ui/chat/transcript/view/timeline_fixture.h"
#include "ui/changes/turn_changes_card.h"

namespace qc::transcript {
namespace {

TEST(TurnChangesCard, TitleTotalsAndTheFoldingTheSessionKeeps) {
  auto s = test::idle_session();
  s->turn_changes.push_back({5, TurnChanges{"b", "h", {{"a.txt", 1, 0}}}});
  s->turn_changes.push_back({9, TurnChanges{"b", "h", {{"img.png", std::nullopt, std::nullopt}, {"src/a/x.cpp", 2, 3}, {"src/b/y.cpp", 1, 0}}}});
  TurnChangesCard one;
  one.set_session(s.get());
  one.set_turn(5);
  EXPECT_EQ(one.title(), "1 changed file");
  EXPECT_FALSE(one.has_folders());  // every file at the top: no toggle

  TurnChangesCard card;
  card.set_session(s.get());
  card.set_turn(9);
  EXPECT_EQ(card.title(), "3 changed files");
  EXPECT_EQ(card.added(), "+3");  // the binary file adds nothing
  EXPECT_EQ(card.removed(), "\u22123");
  EXPECT_EQ(card.toggle_all_tooltip(), "Expand all folders");
  ASSERT_EQ(card.rows().count(), 2);  // src, img.png
  auto row = [&](int i) { return card.rows().rows()[i].value<ChangeRowView>(); };
  EXPECT_TRUE(row(0).show_counts);
  EXPECT_EQ(row(0).added, "+3");
  EXPECT_TRUE(row(1).binary);

  EXPECT_EQ(card.activate(0), "");  // a folder unfolds
  EXPECT_TRUE(s->changes_folder_expanded(9, "src"));
  ASSERT_EQ(card.rows().count(), 4);
  EXPECT_FALSE(row(0).show_counts);  // its rows show their own counts
  EXPECT_EQ(row(1).indent, 22);
  EXPECT_EQ(card.toggle_all_tooltip(), "Collapse all folders");
  card.toggleAllFolders();
  EXPECT_EQ(card.rows().count(), 2);
  card.toggleAllFolders();  // every folder at every depth
  EXPECT_EQ(s->changes_folders[9], (std::set<std::string>{"src", "src/a", "src/b"}));
  EXPECT_EQ(card.rows().count(), 6);
  EXPECT_EQ(card.activate(2), "src/a/x.cpp");  // a file answers its path for the diff

  // A card made again (a delegate reused) shows the folders as the session keeps them.
  TurnChangesCard again;
  again.set_session(s.get());
  again.set_turn(9);
  EXPECT_EQ(again.rows().count(), 6);
}

}  // namespace
}  // namespace qc::transcript
