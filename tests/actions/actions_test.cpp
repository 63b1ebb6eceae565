#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "actions/actions.h"

namespace qc::actions {
namespace {

TEST(Actions, RegistryHoldsExactlyTheProgramsFortyEight) {
  toolkit::ActionRegistry registry;
  register_actions(registry);
  register_actions(registry);  // a second call adds nothing
  std::vector<std::string> ours;
  for (const auto& r : registry.records()) {
    if (!r.name.starts_with(kActionPrefix)) continue;
    ours.push_back(r.name);
    EXPECT_TRUE(r.deprecated_aliases.empty()) << r.name;
    EXPECT_FALSE(r.deprecation_message) << r.name;
    EXPECT_FALSE(r.documentation) << r.name;
    EXPECT_FALSE(r.json_schema) << r.name;
    // Each record builds its own type.
    EXPECT_EQ(r.build(nullptr)->name(), r.name);
    EXPECT_EQ(r.build(nullptr)->type_id(), r.type_id);
  }
  EXPECT_EQ(ours.size(), 48u);
  EXPECT_EQ(std::set<std::string>(ours.begin(), ours.end()).size(), 48u);
  EXPECT_EQ(action_names().size(), 48u);
  for (const char* name : {"quorline_code::ToggleSidebar", "quorline_code::FocusSearch", "quorline_code::OpenProject",
                           "quorline_code::UndoThreadAction", "quorline_code::ComposerPreviousWorktree",
                           "quorline_code::PaletteBack", "quorline_code::Quit", "quorline_code::CloseSettings"})
    EXPECT_TRUE(registry.contains(name)) << name;
}

TEST(Actions, CloneEqualityAndBuildingFromData) {
  toolkit::ActionRegistry registry;
  register_actions(registry);
  const auto from_object = registry.build("quorline_code::OpenProject", nlohmann::ordered_json{{"path", "/home/x"}});
  const auto from_null = registry.build("quorline_code::OpenProject", nlohmann::ordered_json());
  ASSERT_TRUE(from_object && from_null);
  EXPECT_TRUE(from_object->partial_eq(*from_null));
  EXPECT_TRUE(registry.build("quorline_code::Quit", nlohmann::ordered_json::array({1, 2}))->partial_eq(Quit()));

  std::vector<std::unique_ptr<toolkit::Action>> all;
  for (auto name : action_names()) all.push_back(registry.build(name));
  for (size_t i = 0; i < all.size(); ++i) {
    const auto clone = all[i]->boxed_clone();
    EXPECT_TRUE(clone->partial_eq(*all[i])) << all[i]->name();
    EXPECT_EQ(clone->name(), all[i]->name());
    for (size_t j = 0; j < all.size(); ++j) {
      if (i != j) {
        EXPECT_FALSE(all[i]->partial_eq(*all[j])) << all[i]->name() << " vs " << all[j]->name();
      }
    }
  }
  EXPECT_FALSE(NewThread().partial_eq(toolkit::NoAction()));
}

}  // namespace
}  // namespace qc::actions
