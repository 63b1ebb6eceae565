#pragma once
// Runs of consecutive tool calls folded into one line of the transcript: which calls form a
// group, and what its header says (the action in progress while it is the turn's latest
// activity, else what was done, counted by kind).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/timeline_helpers.h"
#include "timeline/tool_summary.h"

namespace qc::transcript {

// The tool items in first..last (inclusive) that show in a group: no questions, neither
// "TodoWrite" nor "ExitPlanMode".
std::vector<std::size_t> group_tool_indices(const Items& items, std::size_t first, std::size_t last);
// The visible calls of the group around `index`. A hidden "TodoWrite" does not break a run; a
// question call or a plan does.
std::vector<std::size_t> work_group_span(const Items& items, std::size_t index);

// The program a shell command runs: environment assignments and cd, env, sudo, time skipped,
// the last segment of a path.
std::optional<std::string> command_label(std::string_view command);

// "Read 2 files", "Ran 1 command", ...
std::string work_group_phrase(ToolKind kind, std::size_t count);

struct WorkGroupHeader {
  std::string title;
  std::string icon;
  bool live = false;     // the turn runs and nothing but todo updates and task events follow
  bool running = false;  // live, and its current call still runs (the green light)
  bool failed = false;   // some member failed
  // The icon in the faded danger colour: a member failed and the group is not live and running.
  bool faded_red_icon() const { return failed && !running; }
  friend bool operator==(const WorkGroupHeader&, const WorkGroupHeader&) = default;
};

// The header of the group made of `members` (from work_group_span), `working` telling whether
// the thread's turn runs.
WorkGroupHeader work_group_header(const Items& items, const std::vector<std::size_t>& members, std::string_view folder,
                                  bool working);

}  // namespace qc::transcript
