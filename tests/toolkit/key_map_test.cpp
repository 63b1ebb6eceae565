#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "toolkit/action.h"
#include "toolkit/key_map.h"

namespace qc::toolkit {
namespace {

struct Alpha final : UnitAction<Alpha> {
  static constexpr std::string_view kName = "test::Alpha";
};
struct Beta final : UnitAction<Beta> {
  static constexpr std::string_view kName = "test::Beta";
};
struct Gamma final : UnitAction<Gamma> {
  static constexpr std::string_view kName = "test::Gamma";
};

std::vector<ContextEntry> chain(std::initializer_list<const char*> names) {
  std::vector<ContextEntry> out;
  for (const char* n : names) out.push_back({nullptr, n});
  return out;
}

TEST(KeyContextPredicate, DescendantMatching) {
  auto p = KeyContextPredicate::parse("Workspace > Input");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->to_string(), "Workspace > Input");
  const auto composer = chain({"Workspace", "ChatView", "Input"});
  EXPECT_EQ(p->deepest_match(composer), std::optional<size_t>(2));  // at any depth inside
  EXPECT_FALSE(p->matches_at(composer, 1));
  EXPECT_FALSE(p->deepest_match(chain({"Input"})));
  EXPECT_FALSE(p->deepest_match(chain({"Input", "Workspace"})));  // order matters
  auto single = KeyContextPredicate::parse("ChatView");
  EXPECT_EQ(single->deepest_match(composer), std::optional<size_t>(1));
  for (const char* bad : {"", ">", "Workspace >", "> Input", "Work space", "Chat-View"}) {
    std::string error;
    EXPECT_FALSE(KeyContextPredicate::parse(bad, &error)) << bad;
    EXPECT_NE(error.find("invalid key context"), std::string::npos) << bad;
  }
}

const Action* winner(const KeyMap& map, const char* keystroke, const std::vector<ContextEntry>& at) {
  const KeyBinding* b = map.match({*Keystroke::parse(keystroke)}, at);
  return b ? b->action.get() : nullptr;
}

TEST(KeyMap, CloserContextWinsThenLaterBinding) {
  KeyMap map;
  ASSERT_FALSE(map.add_bindings({
      bind<Gamma>("ctrl-x", "ChatView"),
      bind<Alpha>("ctrl-x"),
      bind<Beta>("ctrl-x", "Workspace"),
      bind<Alpha>("ctrl-y", "Workspace"),
      bind<Beta>("ctrl-y", "Workspace"),
  }));
  const auto composer = chain({"Workspace", "ChatView", "Input"});
  // The ChatView row wins although it was bound first: it matches closer to the focus.
  EXPECT_TRUE(winner(map, "ctrl-x", composer)->partial_eq(Gamma()));
  // Outside the chat the Workspace row beats the global one.
  EXPECT_TRUE(winner(map, "ctrl-x", chain({"Workspace"}))->partial_eq(Beta()));
  EXPECT_TRUE(winner(map, "ctrl-x", {})->partial_eq(Alpha()));
  // Equal rows: the later one.
  EXPECT_TRUE(winner(map, "ctrl-y", composer)->partial_eq(Beta()));
  EXPECT_EQ(winner(map, "ctrl-y", {}), nullptr);
  EXPECT_EQ(winner(map, "ctrl-z", composer), nullptr);
}

TEST(KeyMap, NoActionMasksOtherBindingsOfTheKeystroke) {
  KeyMap map;
  ASSERT_FALSE(map.add_bindings({bind<Alpha>("ctrl-k"), bind<Beta>("ctrl-z", "Workspace")}));
  ASSERT_FALSE(map.add_bindings({bind<NoAction>("ctrl-k", "Terminal"), bind<NoAction>("ctrl-z", "Terminal")}));
  const auto terminal = chain({"Workspace", "Terminal"});
  EXPECT_TRUE(winner(map, "ctrl-k", terminal)->partial_eq(NoAction()));
  EXPECT_TRUE(winner(map, "ctrl-z", terminal)->partial_eq(NoAction()));
  EXPECT_TRUE(winner(map, "ctrl-k", chain({"Workspace"}))->partial_eq(Alpha()));
}

TEST(KeyMap, ABadRowIsNamedAndNothingOfTheBatchIsAdded) {
  KeyMap map;
  auto error = map.add_bindings({bind<Alpha>("ctrl-a"), bind<Beta>("ctrl-shift-", "Workspace")});
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("\"ctrl-shift-\""), std::string::npos) << *error;
  EXPECT_TRUE(map.bindings().empty());
  error = map.add_bindings({bind<Alpha>("ctrl-a", "Workspace >> Input")});
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Workspace >> Input"), std::string::npos) << *error;
}

TEST(KeyMap, TheLabelOfAnActionIsItsFirstBindingInExactlyThatContext) {
  KeyMap map;
  ASSERT_FALSE(map.add_bindings({
      bind<Alpha>("ctrl-shift-[", "Terminal"),
      bind<Alpha>("ctrl-alt-shift-a"),
      bind<Alpha>("ctrl-o"),
      bind<Beta>("escape", "Workspace > Input"),
      bind<Beta>("ctrl-,", "Workspace"),
  }));
  EXPECT_EQ(map.shortcut_label<Alpha>(), "Ctrl+Alt+Shift+A");  // the first global one
  EXPECT_EQ(map.shortcut_label<Alpha>("Terminal"), "Ctrl+Shift+[");
  EXPECT_EQ(map.shortcut_label<Beta>("Workspace"), "Ctrl+,");
  EXPECT_EQ(map.shortcut_label<Beta>("Workspace > Input"), "Esc");
  EXPECT_EQ(map.shortcut_label<Beta>(), "");         // no global binding
  EXPECT_EQ(map.shortcut_label<Beta>("Input"), "");  // contexts are compared whole
  EXPECT_EQ(map.shortcut_label<Gamma>(), "");
  EXPECT_EQ(shortcut_label<Gamma>(nullptr), "");
  ASSERT_TRUE(map.binding_of(Alpha::static_type_id()));
  EXPECT_EQ(map.binding_of(Alpha::static_type_id())->keystroke_text, "ctrl-alt-shift-a");
}

TEST(ActionRegistry, KnowsTheNoOpAndBuildsByName) {
  ActionRegistry registry;
  ASSERT_TRUE(registry.contains(NoAction::kName));
  EXPECT_TRUE(registry.add<Alpha>());
  EXPECT_FALSE(registry.add<Alpha>());  // a name is registered once
  auto built = registry.build("test::Alpha", nlohmann::ordered_json{{"path", "/tmp"}});
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->partial_eq(Alpha()));
  EXPECT_FALSE(built->partial_eq(Beta()));
  EXPECT_EQ(built->name(), "test::Alpha");
  EXPECT_EQ(registry.build("test::Missing"), nullptr);
}

}  // namespace
}  // namespace qc::toolkit
