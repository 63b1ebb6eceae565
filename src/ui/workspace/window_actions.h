#pragma once
// The requests one part of the window sends another, as typed actions that carry their data: sent
// with `FeatureHost::trigger`, answered by the feature that owns them (`on_action<A>`). A request
// nobody answers does nothing. None is bound to a key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/action.h"

namespace qc::ui {

// Renames a thread in place: in the sidebar's row when asked from it and the row can be seen,
// otherwise in the chat header (the thread opens first).
struct RenameThread final : toolkit::DataAction<RenameThread> {
  static constexpr std::string_view kName = "RenameThread";
  RenameThread(std::uint64_t thread, bool in_row) : thread(thread), in_row(in_row) {}
  std::uint64_t thread = 0;  // the workspace's key
  bool in_row = false;
};

// The thread's main view (its chat) takes the keys, when it is the one shown.
struct FocusMainView final : toolkit::DataAction<FocusMainView> {
  static constexpr std::string_view kName = "FocusMainView";
  explicit FocusMainView(std::string thread) : thread(std::move(thread)) {}
  std::string thread;  // the thread's id
};

// The thread's main view shows a timeline item, when it is the one shown.
struct RevealItem final : toolkit::DataAction<RevealItem> {
  static constexpr std::string_view kName = "RevealItem";
  RevealItem(std::string thread, std::size_t item) : thread(std::move(thread)), item(item) {}
  std::string thread;
  std::size_t item = 0;
};

// Text for the composer of the thread's chat ("Add to chat" of a terminal).
struct AppendToComposer final : toolkit::DataAction<AppendToComposer> {
  static constexpr std::string_view kName = "AppendToComposer";
  AppendToComposer(std::string thread, std::string text) : thread(std::move(thread)), text(std::move(text)) {}
  std::string thread;
  std::string text;
};

// The command palette on a page: "main", "theme", "new-thread" or "new-project".
struct OpenPalette final : toolkit::DataAction<OpenPalette> {
  static constexpr std::string_view kName = "OpenPalette";
  explicit OpenPalette(std::string page) : page(std::move(page)) {}
  std::string page;
};

// The settings window on a page, scoped to a project's folder (empty: the whole program).
struct OpenSettings final : toolkit::DataAction<OpenSettings> {
  static constexpr std::string_view kName = "OpenSettings";
  explicit OpenSettings(std::string page, std::string project = {}) : page(std::move(page)), project(std::move(project)) {}
  std::string page;
  std::string project;
};

// The sidebar shows every project again and ends its multi-selection (the brand's click).
struct ShowAllProjects final : toolkit::DataAction<ShowAllProjects> {
  static constexpr std::string_view kName = "ShowAllProjects";
};

// The page in place of the workspace's regions closes.
struct ClosePage final : toolkit::DataAction<ClosePage> {
  static constexpr std::string_view kName = "ClosePage";
};

// The dialog that asks until when the threads snooze.
struct ChooseSnoozeTime final : toolkit::DataAction<ChooseSnoozeTime> {
  static constexpr std::string_view kName = "ChooseSnoozeTime";
  explicit ChooseSnoozeTime(std::vector<std::uint64_t> threads) : threads(std::move(threads)) {}
  std::vector<std::uint64_t> threads;  // the workspace's keys
};

}  // namespace qc::ui
