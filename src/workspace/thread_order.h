#pragma once
// The flat order in which the sidebar shows threads (for NextThread / PreviousThread, the
// multi-selection and the menus), the thread orderings of the lists, and where NewThread
// starts a thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_enums.h"

namespace qc {

// One thread as the sidebar lists it: its project's position and the workspace's key for it.
struct NavEntry {
  std::size_t project = 0;
  std::uint64_t thread = 0;
  bool operator==(const NavEntry&) const = default;
};

// The sidebar's sections as the sidebar built them, each in its shown order. Drafts are in none.
struct SidebarSections {
  std::vector<NavEntry> pinned, inbox, working, snoozed, settled;
};

struct NavigationInput {
  bool grouped = false;                // legacy_sidebar or group_by_project
  std::vector<NavEntry> grouped_list;  // the grouped list, group after group
  std::string search_text;             // trimmed and lower-cased
  std::vector<NavEntry> search_results;
  SidebarSections sections;
  bool working_expanded = false;
  bool snoozed_expanded = false;
  bool settled_expanded = false;
  std::size_t settled_limit = 10;
  std::optional<std::uint64_t> active;  // the active thread's key
};

std::vector<NavEntry> sidebar_thread_order(const NavigationInput& input);

// The entry `delta` places after the active one, wrapping at both ends; without an active thread
// in the order, the last entry for a negative step and the first otherwise. None for an empty order.
std::optional<NavEntry> adjacent_thread(const std::vector<NavEntry>& order, std::optional<std::uint64_t> active,
                                        int delta);

// The ids of `selection`, in selection order, that the order lists.
std::vector<std::uint64_t> selected_in_order(const std::vector<NavEntry>& order,
                                             const std::vector<std::uint64_t>& selection);

// Times of one thread (milliseconds since the epoch) that the list orders compare.
struct ThreadTimes {
  std::uint64_t key = 0;  // the caller's handle for the thread
  std::uint64_t created = 0;
  std::uint64_t updated = 0;
  std::uint64_t last_message = 0;
  std::optional<std::uint64_t> settled_at;
};

// Newest first, stable. The grouped list by `thread_order`: "last_message" takes the later of
// created and last_message, "created" the creation time.
void sort_grouped_threads(std::vector<ThreadTimes>& threads, ThreadOrder order);
// The Settled section: settled_at, else updated.
void sort_settled_threads(std::vector<ThreadTimes>& threads);
// The settings view's lists: updated.
void sort_by_updated(std::vector<ThreadTimes>& threads);

// The models of a provider in `model_order` (keys "<instance>:<model>"); unlisted keys after all
// listed ones, stable.
void sort_by_model_order(std::vector<std::string>& model_keys, const std::vector<std::string>& model_order);

// Where NewThread goes.
struct NewThreadDecision {
  enum class Kind { PaletteEnvironments, PaletteLocalFolder, PaletteNewThread, StartThread };
  Kind kind = Kind::StartThread;
  std::size_t project = 0;  // for StartThread
  bool operator==(const NewThreadDecision&) const = default;
};
struct NewThreadInput {
  std::size_t project_count = 0;
  bool force = false;
  bool has_active = false;
  std::size_t focus_index = 0;
  std::optional<std::size_t> scope_project;  // the project that matches the project filter
  std::size_t remote_environments = 0;
};
NewThreadDecision open_thread_or_palette(const NewThreadInput& input);

}  // namespace qc
