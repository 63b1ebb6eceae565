#pragma once
// The requests of the thread that change what the composer does: a tool approval, the plan's
// approval, a multiple-question prompt.
#include <cstddef>
#include <optional>
#include <vector>

#include "timeline/timeline_helpers.h"

namespace qc::chat {

struct ComposerFacts {
  std::optional<std::size_t> approval;  // first open permission request without questions
  bool plan_approval = false;           // that request is "ExitPlanMode"
  std::optional<std::size_t> question;  // first open permission request with questions
  std::size_t question_index = 0;       // its current question
  bool approval_waiting() const { return approval && !plan_approval; }
};

ComposerFacts composer_facts(const Items& items);
// The same, looking only at `open` (ascending), the items known to wait for the user.
ComposerFacts composer_facts(const Items& items, const std::vector<std::size_t>& open);

}  // namespace qc::chat
