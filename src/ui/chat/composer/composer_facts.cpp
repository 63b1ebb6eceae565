#include "ui/chat/composer/composer_facts.h"

namespace qc::chat {

ComposerFacts composer_facts(const Items& items) {
  ComposerFacts f;
  for (std::size_t i = 0; i < items.size() && !(f.approval && f.question); ++i) {
    const auto* tool = items[i].as<item::Tool>();
    if (!tool || !tool->permission || tool->permission->permission != PermissionState::Pending) continue;
    if (tool->questions) {
      if (!f.question) {
        f.question = i;
        f.question_index = tool->questions->shown;
      }
    } else if (!f.approval) {
      f.approval = i;
      f.plan_approval = tool->name == "ExitPlanMode";
    }
  }
  return f;
}

}  // namespace qc::chat
