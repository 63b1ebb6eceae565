#pragma once
// The one runner of the text model for short texts (titles, branch names, commit and
// pull-request texts), by the settings that apply to a folder.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace qc {

// Runs the `text_model` setting's agent once with the prompt and returns what it printed, or
// none (no usable setting, jcode, the program missing or failing). The folder only selects the
// settings. Blocks until the program ends: run it through the jobs, never on the UI thread.
std::optional<std::string> run_one_shot_prompt(const std::filesystem::path& folder, const std::string& prompt);
// The same, stopped (giving none) when it runs past `limit`.
std::optional<std::string> run_one_shot_prompt_within(const std::filesystem::path& folder, const std::string& prompt,
                                                       std::chrono::milliseconds limit);

}  // namespace qc
