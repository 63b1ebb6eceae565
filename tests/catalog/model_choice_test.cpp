// A thread's model choice: kept valid as instances go, and a new thread's from the settings.
#include <gtest/gtest.h>

#include "catalog/model_choice.h"
#include "catalog_fixture.h"

namespace qc::catalog {
namespace {

using namespace test;
using L = ReasoningLevel;

CatalogEntry entry_with(ProviderInstance p, std::vector<ModelEntry> models) {
  auto e = new_catalog_entry(p);
  e.probed_models = std::move(models);
  rebuild_model_list(e, {});
  return e;
}

ModelChoice claude_thread(std::string instance = "claude") {
  ModelChoice c;
  c.instance = std::move(instance);
  c.model = "opus";
  c.fast_mode = true;
  c.permission_mode = PermissionMode::Plan;
  c.reasoning = ReasoningChoice::ultrathink();
  return c;
}

TEST(SessionModelChoice, FallsBackAsInstancesGo) {
  // No thread, nothing configured: the built-in Claude.
  const auto blank = session_model_choice(std::nullopt, {});
  EXPECT_EQ(blank.instance, "claude");
  EXPECT_EQ(blank.kind, Provider::Claude);
  EXPECT_FALSE(blank.model);
  EXPECT_EQ(blank.reasoning, ReasoningChoice::default_choice());

  std::vector<CatalogEntry> entries{new_catalog_entry(instance("pi", Provider::Pi)),
                                    new_catalog_entry(instance("work"))};
  // Removed instance: the first enabled one of the same kind, model kept.
  auto moved = session_model_choice(claude_thread("gone"), entries);
  EXPECT_EQ(moved.instance, "work");
  EXPECT_EQ(moved.model, "opus");
  EXPECT_TRUE(moved.fast_mode);
  // Own instance enabled: unchanged.
  EXPECT_EQ(session_model_choice(claude_thread("work"), entries), claude_thread("work"));
  // Only another kind is enabled: its instance, no model, fast mode off, Default; access stays.
  entries[1].instance.enabled = false;
  auto other = session_model_choice(claude_thread("work"), entries);
  EXPECT_EQ(other.instance, "pi");
  EXPECT_EQ(other.kind, Provider::Pi);
  EXPECT_FALSE(other.model);
  EXPECT_FALSE(other.fast_mode);
  EXPECT_EQ(other.reasoning, ReasoningChoice::default_choice());
  EXPECT_EQ(other.permission_mode, PermissionMode::Plan);
  // Nothing enabled: the thread keeps its own, disabled instance.
  entries[0].instance.enabled = false;
  EXPECT_EQ(session_model_choice(claude_thread("work"), entries).instance, "work");
}

TEST(ModelChoiceFor, KeepsWhatTheModelAccepts) {
  auto sonnet = model("claude", "sonnet");
  sonnet.efforts = {L::Low, L::Medium};
  std::vector<CatalogEntry> entries{entry_with(instance("claude"), {sonnet})};
  auto thread = claude_thread();
  thread.reasoning = ReasoningChoice::of_level(L::High);
  auto choice = model_choice_for(thread, sonnet, entries);
  EXPECT_EQ(choice.model, "sonnet");
  EXPECT_FALSE(choice.fast_mode);
  EXPECT_EQ(choice.reasoning, ReasoningChoice::default_choice());
  thread.reasoning = ReasoningChoice::of_level(L::Medium);
  EXPECT_EQ(model_choice_for(thread, sonnet, entries).reasoning, thread.reasoning);
  thread.reasoning = ReasoningChoice::ultracode();
  EXPECT_EQ(model_choice_for(thread, sonnet, entries).reasoning, thread.reasoning);
  EXPECT_EQ(model_choice_for(thread, model("pi", "a/b", Provider::Pi), entries).reasoning,
            ReasoningChoice::default_choice());
}

TEST(DefaultModelChoice, AppliesTheProjectsDefaults) {
  auto low = model("claude", "sonnet");
  low.efforts = {L::Low, L::Medium};
  std::vector<CatalogEntry> entries{entry_with(instance("claude"), {low}), entry_with(instance("pi", Provider::Pi), {}),
                                    entry_with(instance("off", Provider::Pi, false), {})};
  auto with = [&](ModelDefaults d) { return default_model_choice(std::nullopt, d, entries); };

  auto listed = with({"claude:sonnet", {}, {}});
  EXPECT_EQ(listed.instance, "claude");
  EXPECT_EQ(listed.model, "sonnet");
  // Not listed yet (before the first probe): the instance and the id, when it is enabled.
  auto unlisted = with({"pi:stub/m", {}, {}});
  EXPECT_EQ(unlisted.instance, "pi");
  EXPECT_EQ(unlisted.kind, Provider::Pi);
  EXPECT_EQ(unlisted.model, "stub/m");
  EXPECT_EQ(with({"pi:", {}, {}}).model, "");
  EXPECT_EQ(with({"off:stub/m", {}, {}}).instance, "claude");
  EXPECT_EQ(with({"nocolon", {}, {}}).instance, "claude");

  EXPECT_EQ(with({"claude:sonnet", "high", {}}).reasoning, ReasoningChoice::default_choice());
  EXPECT_EQ(with({"claude:sonnet", "medium", {}}).reasoning, ReasoningChoice::of_level(L::Medium));
  EXPECT_EQ(with({"claude:unknown", "high", {}}).reasoning, ReasoningChoice::of_level(L::High));
  EXPECT_EQ(with({"pi:x", "ultrathink", {}}).reasoning, ReasoningChoice::default_choice());
  EXPECT_EQ(with({{}, "ultrathink", {}}).reasoning, ReasoningChoice::ultrathink());
  EXPECT_EQ(with({{}, "bogus", {}}).reasoning, ReasoningChoice::default_choice());

  EXPECT_EQ(with({{}, {}, "bypassPermissions"}).permission_mode, PermissionMode::BypassPermissions);
  EXPECT_EQ(with({{}, {}, "Plan"}).permission_mode, PermissionMode::Default);
  EXPECT_EQ(with({{}, {}, "plan "}).permission_mode, PermissionMode::Default);
}

}  // namespace
}  // namespace qc::catalog
