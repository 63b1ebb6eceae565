#include "ui/chat/composer/composer_facts.h"

namespace qc::chat {
namespace {

// Reads item `i` into `f`; true once both requests are known.
bool take(ComposerFacts& f, const Items& items, std::size_t i) {
  const auto* tool = items[i].as<item::Tool>();
  if (!tool || !tool->permission || tool->permission->permission != PermissionState::Pending) return false;
  if (tool->questions) {
    if (!f.question) {
      f.question = i;
      f.question_index = tool->questions->shown;
    }
  } else if (!f.approval) {
    f.approval = i;
    f.plan_approval = tool->name == "ExitPlanMode";
  }
  return f.approval && f.question;
}

}  // namespace

ComposerFacts composer_facts(const Items& items) {
  ComposerFacts f;
  for (std::size_t i = 0; i < items.size() && !take(f, items, i); ++i) {
  }
  return f;
}

ComposerFacts composer_facts(const Items& items, const std::vector<std::size_t>& open) {
  ComposerFacts f;
  for (std::size_t i : open)
    if (i < items.size() && take(f, items, i)) break;
  return f;
}

}  // namespace qc::chat
