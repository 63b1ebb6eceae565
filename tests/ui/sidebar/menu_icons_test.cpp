// Every icon the sidebar's menus name is a built-in drawing: a missing one leaves an empty slot in
// the menu and a QML warning from the image that asked for it.
#include <gtest/gtest.h>

#include "assets/icon_assets.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_menus.h"

namespace qc {
namespace {

void expect_drawn(const std::vector<MenuEntry>& entries, const std::string& menu) {
  for (const MenuEntry& e : entries) {
    if (!e.icon.empty()) {
      EXPECT_TRUE(icon_assets().load(QString::fromStdString("icons/" + e.icon + ".svg")).has_data())
          << menu << ": " << e.label << " [" << e.icon << "]";
    }
    expect_drawn(e.children, menu);
  }
}

TEST(MenuIcons, EveryIconOfTheSidebarMenusIsBuiltIn) {
  ThreadMenuFacts t;
  t.thread = 7;
  t.thread_id = "t-7";
  t.has_first_message = true;
  t.folder = "/work/app";
  t.branch = "fix-login";
  t.project = ThreadMenuFacts::Project{0, "/work/app", std::nullopt, "app"};
  ThreadMenuFacts pinned = t;
  pinned.thread = 8;
  pinned.pinned = pinned.settled = pinned.snoozed = true;
  const auto presets = snooze_presets(clock::WallTime(std::chrono::hours(24 * 20000 + 8)), false);

  expect_drawn(thread_context_menu(t, true, std::nullopt, presets).entries, "thread");
  expect_drawn(thread_context_menu(pinned, true, std::nullopt, presets).entries, "pinned thread");
  expect_drawn(selection_context_menu({t, pinned}, presets).entries, "selection");
  expect_drawn(grouped_thread_context_menu(t).entries, "grouped thread");
  expect_drawn(grouped_selection_context_menu({t, pinned}).entries, "grouped selection");
  expect_drawn(draft_context_menu(DraftMenuFacts{7, "/work/app", "fix-login", t.project}, std::nullopt).entries,
               "draft");
}

}  // namespace
}  // namespace qc
