#include "catalog/usage_plan_cards.h"

#include "catalog/json_members.h"
#include "catalog/model_traits.h"

namespace qc::catalog {

std::vector<PlanCard> usage_plan_cards(const std::vector<std::pair<std::string, json::Value>>& accounts) {
  std::vector<PlanCard> cards;
  cards.reserve(accounts.size());
  for (const auto& [label, usage] : accounts) {
    PlanCard card;
    card.label = label;
    if (auto type = reply::text(reply::member(usage, "subscription_type")))
      card.plan = type->empty() ? std::string("Plan") : upper_first(*type);
    card.rows = claude_usage_rows(usage);
    cards.push_back(std::move(card));
  }
  return cards;
}

}  // namespace qc::catalog
