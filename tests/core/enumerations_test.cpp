// Wire names and labels of the four enumerations, and their parsers.

#include <gtest/gtest.h>

#include "core/permission_mode.h"
#include "core/provider.h"
#include "core/reasoning_choice.h"
#include "core/reasoning_levels_json.h"

namespace qc {
namespace {

TEST(Enumerations, ProviderTable) {
  struct Row {
    Provider value;
    const char* wire;
    const char* label;
  };
  const Row rows[] = {
      {Provider::Claude, "claude", "Claude"}, {Provider::Pi, "pi", "Pi"}, {Provider::Jcode, "jcode", "jcode"}};
  ASSERT_EQ(std::size(rows), kAllProviders.size());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(kAllProviders[i], rows[i].value);
    EXPECT_EQ(wire_name(rows[i].value), rows[i].wire);
    EXPECT_EQ(label(rows[i].value), rows[i].label);
    EXPECT_EQ(parse_provider(rows[i].wire), rows[i].value);
  }
  EXPECT_EQ(parse_provider("Claude"), std::nullopt);
  EXPECT_EQ(parse_provider(""), std::nullopt);
}

TEST(Enumerations, PermissionModeTable) {
  struct Row {
    PermissionMode value;
    const char* wire;
    const char* label;
    const char* picker;
    const char* settings;
  };
  const Row rows[] = {
      {PermissionMode::Default, "default", "Supervised", "Ask before commands and file changes.",
       "Ask before commands and file changes."},
      {PermissionMode::AcceptEdits, "acceptEdits", "Auto-accept edits", "Auto-approve edits, ask before other actions.",
       "Auto-approve edits, ask before other actions."},
      {PermissionMode::Auto, "auto", "Auto", "Supported providers approve routine actions; others still ask.",
       "Supported providers approve routine actions; others still ask."},
      {PermissionMode::Plan, "plan", "Plan", "Read-only: Claude plans before it changes anything.",
       "Plan first, without editing files or running commands."},
      {PermissionMode::BypassPermissions, "bypassPermissions", "Full access",
       "Allow commands and edits without prompts.", "Allow commands and edits without prompts."},
  };
  ASSERT_EQ(std::size(rows), kAllPermissionModes.size());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].wire);
    EXPECT_EQ(kAllPermissionModes[i], rows[i].value);
    EXPECT_EQ(static_cast<int>(rows[i].value), static_cast<int>(i));
    EXPECT_EQ(wire_name(rows[i].value), rows[i].wire);
    EXPECT_EQ(label(rows[i].value), rows[i].label);
    EXPECT_EQ(picker_description(rows[i].value), rows[i].picker);
    EXPECT_EQ(settings_description(rows[i].value), rows[i].settings);
    EXPECT_EQ(parse_permission_mode(rows[i].wire), rows[i].value);
  }
  for (const char* bad : {"acceptedits", "Plan", " plan", "plan ", "", "Supervised", "bypass_permissions"})
    EXPECT_EQ(parse_permission_mode(bad), std::nullopt) << bad;
}

TEST(Enumerations, ReasoningLevelTable) {
  struct Row {
    ReasoningLevel value;
    const char* wire;
    const char* label;
  };
  const Row rows[] = {{ReasoningLevel::Off, "off", "Off"},    {ReasoningLevel::Minimal, "minimal", "Minimal"},
                      {ReasoningLevel::Low, "low", "Low"},    {ReasoningLevel::Medium, "medium", "Medium"},
                      {ReasoningLevel::High, "high", "High"}, {ReasoningLevel::Xhigh, "xhigh", "Extra High"},
                      {ReasoningLevel::Max, "max", "Max"}};
  ASSERT_EQ(std::size(rows), kAllReasoningLevels.size());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].wire);
    EXPECT_EQ(kAllReasoningLevels[i], rows[i].value);
    EXPECT_EQ(wire_name(rows[i].value), rows[i].wire);
    EXPECT_EQ(label(rows[i].value), rows[i].label);
    EXPECT_EQ(parse_reasoning_level(rows[i].wire), rows[i].value);
  }
  EXPECT_LT(ReasoningLevel::Low, ReasoningLevel::Max);
  for (const char* bad : {"Extra High", "XHIGH", "x-high", "default", "ultracode", "ultrathink", ""})
    EXPECT_EQ(parse_reasoning_level(bad), std::nullopt) << bad;
}

TEST(Enumerations, ReasoningChoiceNamesAndEffort) {
  struct Row {
    ReasoningChoice value;
    const char* wire;
    const char* label;
    std::optional<ReasoningLevel> effort;
  };
  const Row rows[] = {
      {ReasoningChoice::default_choice(), "default", "Default", std::nullopt},
      {ReasoningChoice::ultracode(), "ultracode", "Ultracode", ReasoningLevel::Xhigh},
      {ReasoningChoice::ultrathink(), "ultrathink", "Ultrathink", std::nullopt},
      {ReasoningChoice::of_level(ReasoningLevel::Off), "off", "Off", ReasoningLevel::Off},
      {ReasoningChoice::of_level(ReasoningLevel::Xhigh), "xhigh", "Extra High", ReasoningLevel::Xhigh},
      {ReasoningChoice::of_level(ReasoningLevel::Max), "max", "Max", ReasoningLevel::Max},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wire);
    EXPECT_EQ(wire_name(row.value), row.wire);
    EXPECT_EQ(label(row.value), row.label);
    EXPECT_EQ(parse_reasoning_choice(row.wire), row.value);
    EXPECT_EQ(effort_level(row.value), row.effort);
  }
  // Every level round-trips as a choice too.
  for (ReasoningLevel level : kAllReasoningLevels)
    EXPECT_EQ(parse_reasoning_choice(wire_name(ReasoningChoice::of_level(level))), ReasoningChoice::of_level(level));
  EXPECT_EQ(parse_reasoning_choice("Default"), std::nullopt);
  EXPECT_EQ(parse_reasoning_choice(""), std::nullopt);
  EXPECT_NE(ReasoningChoice::of_level(ReasoningLevel::Low), ReasoningChoice::of_level(ReasoningLevel::High));
}

TEST(Enumerations, ParseReasoningLevelsKeepsOrderAndRepeats) {
  auto levels = parse_reasoning_levels(json::Value::parse(R"(["high", 3, "turbo", "low", "high", null])"));
  EXPECT_EQ(levels, (std::vector<ReasoningLevel>{ReasoningLevel::High, ReasoningLevel::Low, ReasoningLevel::High}));
  EXPECT_TRUE(parse_reasoning_levels(json::Value::parse("[]")).empty());
  EXPECT_TRUE(parse_reasoning_levels(json::Value::parse(R"("high")")).empty());
}

}  // namespace
}  // namespace qc
