// The sidebar's texts: the working time, middle cuts, draft previews, snippets, and which
// addresses reach the desktop opener.
#include <gtest/gtest.h>

#include "ui/sidebar/sidebar_text.h"

namespace qc::sidebar {
namespace {

TEST(SidebarText, WorkingTimeAndMiddleCuts) {
  EXPECT_EQ(working_duration_label(0), "0s");
  EXPECT_EQ(working_duration_label(59), "59s");
  EXPECT_EQ(working_duration_label(61), "1m");
  EXPECT_EQ(working_duration_label(3725), "1h 2m");

  const std::string b32(32, 'b');
  EXPECT_EQ(truncate_middle(b32, 32), b32);
  const std::string forty = "feature/abcdefghijklmnopqrstuvwxyz-01234";
  const std::string cut = truncate_middle(forty, 32);
  EXPECT_EQ(cut, forty.substr(0, 15).append("…").append(forty.substr(40 - 16)));
}

TEST(SidebarText, DraftPreviewsTakeTheFirstLineWithText) {
  EXPECT_EQ(draft_preview("\n  \r\n  third line  \nnext", 0), "third line");
  EXPECT_EQ(draft_preview("   ", 1), "1 attachment");
  EXPECT_EQ(draft_preview("", 2), "2 attachments");
}

Items messages(std::initializer_list<std::string> texts) {
  Items items;
  bool user = true;
  for (const auto& t : texts) {
    if (user)
      items.push_back(TimelineItem{item::User{t, {}, 0}});
    else
      items.push_back(TimelineItem{item::Assistant{t, 0, {}}});
    user = !user;
  }
  return items;
}

TEST(SidebarText, SnippetsFoldCaseLikeTitlesAndCutAroundTheMatch) {
  // Letters beyond ASCII fold too, the same way a title does.
  EXPECT_EQ(content_match_snippet(messages({"nothing", "Die ÉCOLE ist zu"}), search_query("école")),
            "Die ÉCOLE ist zu");
  EXPECT_TRUE(folded_contains("ÉCOLE normale", search_query("  École ")));
  EXPECT_FALSE(content_match_snippet(messages({"hello"}), search_query("bye")).has_value());

  const std::string early = "0123456789Needle and\n\tmore";
  EXPECT_EQ(content_match_snippet(messages({early}), search_query("needle")), "0123456789Needle and more");

  std::string late(75, 'a');
  late.append("  ").append(23, 'b').append("NEEDLE").append(100, 'c');
  const auto snippet = content_match_snippet(messages({late}), search_query("needle"));
  ASSERT_TRUE(snippet.has_value());
  // 25 characters before the match (the leading spaces fall away), 80 in all.
  std::string expected = "…";
  expected.append(23, 'b').append("NEEDLE").append(80 - 25 - 6, 'c');
  EXPECT_EQ(*snippet, expected);
}

TEST(SidebarText, OnlyWebAddressesReachTheOpener) {
  const std::pair<const char*, bool> cases[] = {
      {"https://forge.example/o/r/pull/12", true},
      {"HTTP://forge.example/pull/1", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"/home/me/repo", false},
      {"javascript:alert(1)", false},
      {"https://a.example/x y", false},
      {"https://a.example/\nrm", false},
      {"", false},
  };
  for (auto [text, ok] : cases) EXPECT_EQ(is_web_address(text), ok) << text;
  EXPECT_EQ(terminal_processes_text(1), "1 terminal process running");
  EXPECT_EQ(terminal_processes_text(2), "2 terminal processes running");
}

}  // namespace
}  // namespace qc::sidebar

#include "ui/sidebar/sidebar_width.h"

namespace qc::sidebar {
namespace {

TEST(SidebarWidth, RestoredDraggedAndClampedWhenTheWindowOpens) {
  EXPECT_EQ(restored_sidebar_width(150.0f), 208.0f);
  EXPECT_EQ(restored_sidebar_width(std::nullopt), 280.0f);
  EXPECT_EQ(restored_sidebar_width(900.0f), 900.0f);
  // A 1000 px window lets the edge move between 208 and 360; an 800 px one pins it at 208.
  EXPECT_EQ(dragged_sidebar_width(100.0f, 1000.0f), 208.0f);
  EXPECT_EQ(dragged_sidebar_width(300.0f, 1000.0f), 300.0f);
  EXPECT_EQ(dragged_sidebar_width(500.0f, 1000.0f), 360.0f);
  EXPECT_EQ(dragged_sidebar_width(500.0f, 800.0f), 208.0f);
  // A saved 900 px in a 1200 px window would leave the chat no room: it opens at 560.
  EXPECT_EQ(opening_sidebar_width(900.0f, 1200.0f), 560.0f);
  EXPECT_EQ(opening_sidebar_width(300.0f, 1200.0f), 300.0f);
}

}  // namespace
}  // namespace qc::sidebar
