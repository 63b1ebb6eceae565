#include "actions/actions.h"

namespace qc::actions {

void register_actions(toolkit::ActionRegistry& registry) {
#define QC_REGISTER_ACTION(Name) registry.add<Name>();
  QC_ACTIONS(QC_REGISTER_ACTION)
#undef QC_REGISTER_ACTION
}

const std::vector<std::string_view>& action_names() {
#define QC_ACTION_NAME(Name) Name::kName,
  static const std::vector<std::string_view> names{QC_ACTIONS(QC_ACTION_NAME)};
#undef QC_ACTION_NAME
  return names;
}

}  // namespace qc::actions
