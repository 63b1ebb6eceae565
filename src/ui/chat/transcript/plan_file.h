#pragma once
// A plan the agent proposes (the "plan" of an "ExitPlanMode" call): its title, its preview, and
// saving it as a markdown file without ever replacing a file that is there.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"
#include "json/value_fwd.h"
#include "process/environment.h"

namespace qc::transcript {

struct PlanText {
  std::string text;
  std::string title;  // "Proposed plan" when the plan has no line with text
};

PlanText plan_from_tool_input(const json::Value& input);
// More than 900 characters or 21 lines or more.
bool plan_is_long(std::string_view plan);
// The first 10 lines.
std::string plan_preview(std::string_view plan);
// The title as a branch-style name with ".md": "Refactor parser" gives "refactor-parser.md".
std::string plan_file_name(std::string_view title);

// Where "Download as markdown" writes: the desktop's download folder (XDG user dirs), else
// $HOME/Downloads when it exists, else TMPDIR, else the system's temporary folder.
std::filesystem::path plan_download_folder(const process::Environment& env);

// `name` inside `folder`, or "name-2.md", "name-3.md", … when that file exists.
std::filesystem::path free_plan_path(const std::filesystem::path& folder, std::string_view name);

// Writes the plan into a new file (never over one that exists, whose name gets the next free
// number); the text for the window's notification: "Plan saved to {path}" or "Could not save
// plan: {error}". Blocks: run it as a job.
Result<std::filesystem::path> save_plan_to_file(const std::filesystem::path& folder, std::string_view name,
                                                std::string_view plan);
std::string plan_saved_message(const Result<std::filesystem::path>& result);

}  // namespace qc::transcript
