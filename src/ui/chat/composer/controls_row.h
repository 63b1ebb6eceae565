#pragma once
// The composer's controls row: the labels of its chips and which chips fit beside the model
// chip at the card's width (shrunk to icons first, then folded into the overflow menu).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalog/model_entry.h"
#include "core/permission_mode.h"
#include "core/provider.h"
#include "core/reasoning_choice.h"

namespace qc::chat {

struct ControlsFitInput {
  float controls_width = 0;  // the card's width of the previous frame; 0 before it was measured
  float reserved = 0;        // what the footer buttons need on the same bar
  std::size_t model_chars = 0;
  std::optional<std::size_t> reasoning_chars;  // none when the reasoning chip is not shown
  std::size_t access_chars = 0;
  bool plan_toggle = false;  // stands and folds with the access chip
};

struct ControlsFit {
  bool reasoning_compact = false;
  bool reasoning_folded = false;
  bool access_compact = false;
  bool access_folded = false;
  bool overflow() const { return access_folded || reasoning_folded; }
  bool operator==(const ControlsFit&) const = default;
};

ControlsFit fit_controls(const ControlsFitInput& in);

// The footer's room on the bottom bar, by what the footer shows.
float reserved_controls_width(bool context_meter, bool question_pending, std::size_t question_index,
                              bool plan_approval);

struct AccessLook {
  const char* label;
  const char* icon;
  const char* tooltip;
};
// 0 Supervised … 4 Full access.
const AccessLook& access_look(int index);
// Not Claude: always full access; Claude in plan mode shows the mode it returns to.
int access_index(Provider provider, PermissionMode mode, PermissionMode mode_before_plan);

// The levels the reasoning chip offers.
std::vector<ReasoningLevel> reasoning_levels(Provider provider, const std::optional<catalog::ModelEntry>& model,
                                             const std::vector<ReasoningLevel>& agent_levels);
std::string reasoning_label(Provider provider, const ReasoningChoice& choice,
                            const std::optional<catalog::ModelEntry>& model);
// The chip's text; none when the chip is not shown.
std::optional<std::string> reasoning_chip_text(const std::vector<ReasoningLevel>& levels, bool fast_available,
                                               bool fast_on, const std::string& label);

// Characters of a label (code points), as the fit counts them.
std::size_t label_chars(const std::string& text);

}  // namespace qc::chat
