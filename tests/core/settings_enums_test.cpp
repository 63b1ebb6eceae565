#include "core/settings_enums.h"
#include "core/settings_enums_json.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

template <class E>
void expect_round_trip() {
  const auto texts = enum_texts<E>();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto value = static_cast<E>(i);
    EXPECT_EQ(to_text(value), texts[i]);
    EXPECT_EQ(enum_from_text<E>(texts[i]), value);
  }
}

TEST(SettingsEnums, EveryValueTextReadsBackAsItsValue) {
  expect_round_trip<Provider>();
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

TEST(SettingsEnums, TextsAreMatchedExactlyAndPerEnumeration) {
  EXPECT_EQ(to_text(SendShortcut::ModEnterMultiline), "mod_enter_multiline");
  EXPECT_EQ(to_text(ProjectGrouping::RepositoryPath), "repository_path");
  EXPECT_EQ(to_text(WritingStyle::RepoConventions), "repo_conventions");
  EXPECT_EQ(to_text(TimeFormat::Hour12), "hour12");
  EXPECT_FALSE(enum_from_text<ThemeMode>("Dark"));
  EXPECT_FALSE(enum_from_text<ThemeMode>(" dark"));
  EXPECT_FALSE(enum_from_text<ThemeMode>("graphite"));
  EXPECT_EQ(enum_from_text<ProjectOrder>("name"), ProjectOrder::Name);
  EXPECT_FALSE(enum_from_text<ThreadOrder>("name"));
  EXPECT_EQ(enum_from_text<UsageBar>("codex"), UsageBar::Codex);
  EXPECT_FALSE(enum_from_text<Provider>("codex"));
}

TEST(SettingsEnums, ReadFromJson) {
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
  EXPECT_EQ(json::write_compact(enum_to_json(ChatWidth::Full)), R"("full")");
}

}  // namespace
}  // namespace qc
