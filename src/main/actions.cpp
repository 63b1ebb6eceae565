#include "main/actions.h"

namespace qc {

void register_actions(toolkit::ActionRegistry& registry) {
#define QC_REGISTER_MAIN_ACTION(Name) registry.add<actions::Name>();
  QC_MAIN_ACTIONS(QC_REGISTER_MAIN_ACTION)
#undef QC_REGISTER_MAIN_ACTION
}

const std::vector<std::string_view>& action_names() {
#define QC_MAIN_ACTION_NAME(Name) actions::Name::kName,
  static const std::vector<std::string_view> names{QC_MAIN_ACTIONS(QC_MAIN_ACTION_NAME)};
#undef QC_MAIN_ACTION_NAME
  return names;
}

}  // namespace qc
