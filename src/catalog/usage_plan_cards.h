#pragma once
// The plan cards of the usage page: one per Claude account, from its usage reply.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/plan_limits.h"

namespace qc::catalog {

struct PlanCard {
  std::string label;
  std::optional<std::string> plan;  // "subscription_type" with a capital; "Plan" when empty
  std::vector<PlanLimit> rows;
};

std::vector<PlanCard> usage_plan_cards(const std::vector<std::pair<std::string, json::Value>>& accounts);

}  // namespace qc::catalog
