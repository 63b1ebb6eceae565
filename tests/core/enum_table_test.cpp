// The one table mechanism of the domain's enumerations: wire names, labels, parsing and JSON.

#include "core/enum_table.h"

#include <gtest/gtest.h>

#include "core/enum_json.h"
#include "core/permission_mode.h"
#include "core/provider.h"
#include "core/reasoning_level.h"
#include "core/settings_enums.h"

namespace qc {
namespace {

// Every value's wire name reads back as that value, as text and as JSON; a name of no value is
// refused with the JSON layer's text naming all wire names.
template <class E>
void expect_round_trip() {
  SCOPED_TRACE(std::string(wire_name(enum_values<E>()[0])));
  const auto values = enum_values<E>();
  const auto texts = enum_texts<E>();
  ASSERT_EQ(values.size(), texts.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const E value = values[i];
    EXPECT_EQ(static_cast<std::size_t>(value), i);
    EXPECT_EQ(wire_name(value), texts[i]);
    EXPECT_EQ(to_text(value), texts[i]);
    EXPECT_FALSE(label(value).empty());
    EXPECT_EQ(enum_from_text<E>(texts[i]), value);
    EXPECT_EQ(enum_from_json<E>(enum_to_json(value)), value);
  }
  std::string expected = "unknown variant `no such value`, expected one of ";
  for (std::size_t i = 0; i < texts.size(); ++i) expected += (i ? ", `" : "`") + std::string(texts[i]) + "`";
  std::string error;
  EXPECT_EQ(enum_from_json_text<E>(R"("no such value")", &error), std::nullopt);
  EXPECT_EQ(error, expected);
  EXPECT_EQ(enum_from_text<E>(""), std::nullopt);
}

TEST(EnumTable, EveryWireNameReadsBackAsItsValue) {
  expect_round_trip<Provider>();
  expect_round_trip<PermissionMode>();
  expect_round_trip<ReasoningLevel>();
  expect_round_trip<ThemeMode>();
  expect_round_trip<WorkspaceMode>();
  expect_round_trip<Submodules>();
  expect_round_trip<BranchNaming>();
  expect_round_trip<WritingStyle>();
  expect_round_trip<UsageBar>();
  expect_round_trip<SendShortcut>();
  expect_round_trip<FollowUp>();
  expect_round_trip<Streaming>();
  expect_round_trip<TimeFormat>();
  expect_round_trip<DiffColors>();
  expect_round_trip<ChatWidth>();
  expect_round_trip<ThreadOrder>();
  expect_round_trip<ProjectGrouping>();
  expect_round_trip<ProjectOrder>();
  expect_round_trip<QuitShortcut>();
  expect_round_trip<BackgroundActivity>();
}

TEST(EnumTable, TextsAreMatchedExactlyAndPerEnumeration) {
  EXPECT_EQ(to_text(SendShortcut::ModEnterMultiline), "mod_enter_multiline");
  EXPECT_EQ(to_text(ProjectGrouping::RepositoryPath), "repository_path");
  EXPECT_EQ(to_text(WritingStyle::RepoConventions), "repo_conventions");
  EXPECT_EQ(to_text(TimeFormat::Hour12), "hour12");
  EXPECT_EQ(wire_name(PermissionMode::AcceptEdits), "acceptEdits");
  EXPECT_FALSE(enum_from_text<ThemeMode>("Dark"));
  EXPECT_FALSE(enum_from_text<ThemeMode>(" dark"));
  EXPECT_FALSE(enum_from_text<ThemeMode>("graphite"));
  EXPECT_EQ(enum_from_text<ProjectOrder>("name"), ProjectOrder::Name);
  EXPECT_FALSE(enum_from_text<ThreadOrder>("name"));
  EXPECT_EQ(enum_from_text<UsageBar>("codex"), UsageBar::Codex);
  EXPECT_FALSE(enum_from_text<Provider>("codex"));
  EXPECT_FALSE(enum_from_text<BackgroundActivity>("Balanced"));  // a label is no wire name
}

TEST(EnumTable, ANumberThatNamesNoValueHasNoNames) {
  const auto stray = static_cast<Provider>(7);
  EXPECT_EQ(wire_name(stray), "");
  EXPECT_EQ(label(stray), "");
}

TEST(EnumTable, ReadFromJson) {
  EXPECT_EQ(enum_from_json_text<Submodules>(R"("top_level")"), Submodules::TopLevel);
  EXPECT_EQ(enum_from_json_text<Submodules>(R"({"skip": null})"), Submodules::Skip);
  std::string error;
  for (const char* bad : {R"({"skip": true})", R"({"skip": null, "recursive": null})", "{}", "1", "null", "[]",
                          R"("Skip")", R"(" skip")"}) {
    EXPECT_FALSE(enum_from_json_text<Submodules>(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_FALSE(enum_from_json_text<Provider>(R"("codex")", &error));
  EXPECT_EQ(error, "unknown variant `codex`, expected one of `claude`, `pi`, `jcode`");
  EXPECT_FALSE(enum_from_json_text<PermissionMode>(R"("Plan")", &error));
  EXPECT_EQ(error,
            "unknown variant `Plan`, expected one of `default`, `acceptEdits`, `auto`, `plan`, `bypassPermissions`");
  EXPECT_FALSE(enum_from_json_text<ChatWidth>("1", &error));
  EXPECT_EQ(error, "invalid type: integer `1`, expected string or map");
  EXPECT_EQ(json::write_compact(enum_to_json(ChatWidth::Full)), R"("full")");
}

// The labels of the settings pages' dropdowns and menus.
TEST(EnumTable, SettingsLabels) {
  struct Row {
    std::string_view wire;
    std::string_view label;
  };
  auto labels = []<class E>(E) {
    std::vector<Row> rows;
    for (E value : enum_values<E>()) rows.push_back({wire_name(value), label(value)});
    return rows;
  };
  auto expect = [](const std::vector<Row>& got, std::initializer_list<Row> want) {
    ASSERT_EQ(got.size(), want.size());
    std::size_t i = 0;
    for (const Row& row : want) {
      EXPECT_EQ(got[i].wire, row.wire);
      EXPECT_EQ(got[i].label, row.label) << row.wire;
      ++i;
    }
  };
  expect(labels(ThemeMode{}), {{"light", "Light"}, {"dark", "Dark"}, {"system", "System"}});
  expect(labels(WorkspaceMode{}), {{"local", "Current checkout"}, {"worktree", "New worktree"}});
  expect(labels(Submodules{}), {{"skip", "Skip"}, {"top_level", "Top level only"}, {"recursive", "Recursive"}});
  expect(labels(BranchNaming{}),
         {{"static", "Static prefix"}, {"semantic", "Semantic prefix"}, {"custom", "Custom instructions"}});
  expect(labels(WritingStyle{}), {{"repo_conventions", "Repository conventions"},
                                  {"conventional", "Conventional Commits"},
                                  {"custom", "Custom instructions"}});
  expect(labels(UsageBar{}), {{"off", "Off"}, {"claude", "Claude"}, {"codex", "Codex"}});
  expect(labels(SendShortcut{}), {{"enter", "Enter"},
                                  {"mod_enter_multiline", "Ctrl + Enter for multiline prompts"},
                                  {"mod_enter", "Ctrl + Enter always"}});
  expect(labels(FollowUp{}), {{"steer", "Steer"}, {"queue", "Queue"}});
  expect(labels(Streaming{}), {{"tokens", "Stream every token"},
                               {"paragraphs", "Show finished paragraphs"},
                               {"turn", "Wait for the full response"}});
  expect(labels(TimeFormat{}), {{"system", "System default"}, {"hour12", "12-hour"}, {"hour24", "24-hour"}});
  expect(labels(DiffColors{}), {{"red_green", "Red & green (default)"}, {"blue_orange", "Blue & orange"}});
  expect(labels(ChatWidth{}), {{"comfortable", "Comfortable (default)"}, {"wide", "Wide"}, {"full", "Full"}});
  expect(labels(ThreadOrder{}), {{"last_message", "Last user message"}, {"created", "Created at"}});
  expect(labels(ProjectGrouping{}), {{"repository", "Group by repository"},
                                     {"repository_path", "Group by repository path"},
                                     {"separate", "Keep separate"}});
  expect(labels(ProjectOrder{}),
         {{"last_message", "Last user message"}, {"name", "Name"}, {"added", "Created at"}, {"manual", "Manual"}});
  expect(labels(QuitShortcut{}), {{"press", "Direct"}, {"hold", "Hold"}, {"double", "Double press"}});
  expect(labels(BackgroundActivity{}),
         {{"always", "Performance"}, {"balanced", "Balanced"}, {"minimal", "Battery saver"}});
}

}  // namespace
}  // namespace qc
