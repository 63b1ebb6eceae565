#pragma once
// The environment strip under the composer card: which controls it shows, their labels and
// icons, from the thread's placement facts.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/themes/color.h"

namespace qc::metal {
struct Palette;
}

namespace qc::chat {

struct StripFacts {
  bool has_items = false;
  bool on_this_device = true;
  bool exists_on_host = false;  // a linked machine's thread it already made
  bool is_repository = false;
  bool is_scratch = false;
  std::optional<std::string> environment;  // the project's linked machine label
  bool any_environment = false;            // some project lives on a linked machine
  std::string local_label;                 // empty: "This device"
  bool has_worktree = false;
  std::optional<std::string> worktree_branch;
  bool plan_pending = false;
  std::optional<std::string> plan_base;
  bool from_origin = false;
  bool preparing = false;
  std::optional<std::string> project_branch;
  std::optional<std::uint64_t> pr_number;
  std::string pr_state;
};

struct StripControl {
  bool shown = false;
  bool interactive = false;
  std::string label, icon;
};

struct StripLabels {
  StripControl environment, workspace, branch;
  bool pr_shown = false;
  std::string pr_label, pr_tooltip;
  metal::Hsla metal::Palette::*pr_color = nullptr;  // the state's colour in the palette
};

StripLabels strip_labels(const StripFacts& facts);

}  // namespace qc::chat
