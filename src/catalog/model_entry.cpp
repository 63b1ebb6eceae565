#include "catalog/model_entry.h"

namespace qc::catalog {

std::string model_key(const std::string& instance, const std::string& id) { return instance + ":" + id; }
std::string model_key(const ModelEntry& model) { return model_key(model.instance, model.id); }

const std::vector<ReasoningLevel>& standard_effort_levels() {
  static const std::vector<ReasoningLevel> levels = {ReasoningLevel::Low, ReasoningLevel::Medium, ReasoningLevel::High,
                                                     ReasoningLevel::Xhigh, ReasoningLevel::Max};
  return levels;
}

}  // namespace qc::catalog
