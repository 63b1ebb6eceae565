#include <gtest/gtest.h>

#include <set>

#include "ui/pickers/model_search_filter.h"

using namespace qc::pickers;

namespace {

SearchModel model(std::string instance, std::string id, std::string name, std::string description, std::string kind) {
  return {std::move(instance), std::move(id), std::move(name), std::move(description), std::move(kind)};
}

// Two Claude instances (one named, one disabled) and a Pi instance without a name.
std::vector<SearchInstance> catalog() {
  std::vector<SearchInstance> c(3);
  c[0] = {"work",
          "  Work Account ",
          "Claude",
          true,
          {model("work", "opus", "Opus 4", "Most capable", "Claude"),
           model("work", "sonnet", "Sonnet 4.5", "Fast and smart", "Claude"),
           model("work", "haiku", "Haiku", "Quick", "Claude")}};
  c[1] = {"pi",
          "",
          "Pi",
          true,
          {model("pi", "gpt-5", "GPT-5", "OpenAI flagship", "Pi"),
           model("pi", "qwen", "Qwen Coder", "Ünïcode Straße", "Pi")}};
  c[2] = {"old", "Retired", "Claude", false, {model("old", "sonnet", "Sonnet 3.7", "", "Claude")}};
  return c;
}

std::vector<std::string> results(const std::vector<SearchInstance>& c, std::string_view query,
                                 std::set<std::string> hidden = {}) {
  ModelSearchContext ctx{c, search_words(query),
                         [hidden](std::string_view key) { return hidden.count(std::string(key)) > 0; }};
  std::vector<std::string> keys;
  for (const SearchModel* m : model_search_results(ctx)) keys.push_back(model_key(*m));
  return keys;
}

using Keys = std::vector<std::string>;

}  // namespace

TEST(SearchWords, TrimLowercaseSplit) {
  EXPECT_EQ(search_words("  Claude\tSON  "), (Keys{"claude", "son"}));
  EXPECT_EQ(search_words("   "), Keys{});
  EXPECT_EQ(search_words(""), Keys{});
  // Unicode white space splits too, and lower-casing is not ASCII-only.
  EXPECT_EQ(search_words("ÜBER\u00a0STRASSE"), (Keys{"über", "strasse"}));
}

TEST(ModelSearch, Matching) {
  const auto c = catalog();
  struct Case {
    const char* query;
    Keys want;
  };
  const Case cases[] = {
      // A word may match inside a longer word.
      {"son", {"work:sonnet"}},
      // Words may match different fields: the kind's name and the model's name.
      {"claude son", {"work:sonnet"}},
      {"son claude", {"work:sonnet"}},
      // The instance label lists every model of the instance.
      {"work account", {"work:opus", "work:sonnet", "work:haiku"}},
      // An instance without a name is labelled with its kind's name.
      {"pi", {"pi:gpt-5", "pi:qwen"}},
      // Description and model id are searched; matching ignores letter case.
      {"FLAGSHIP", {"pi:gpt-5"}},
      {"gpt-5", {"pi:gpt-5"}},
      {"straße", {"pi:qwen"}},
      {"ÜNÏCODE", {"pi:qwen"}},
      // Every word must occur.
      {"opus quick", {}},
      // A word never spans two fields.
      {"4capable", {}},
      {"4 most", {"work:opus"}},
      // Disabled instances contribute nothing, even by their own label.
      {"retired", {}},
      {"3.7", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(results(c, k.query), k.want) << k.query;
}

TEST(ModelSearch, HiddenModelsNeverListed) {
  const auto c = catalog();
  EXPECT_EQ(results(c, "sonnet 4.5", {"work:sonnet"}), Keys{});
  EXPECT_EQ(results(c, "work", {"work:sonnet"}), (Keys{"work:opus", "work:haiku"}));
  // Only an exact, case-sensitive key hides.
  EXPECT_EQ(results(c, "sonnet", {"Work:Sonnet", "work:sonnet "}), Keys{"work:sonnet"});

  // The filter hands back the same entry, or nothing.
  const SearchModel& opus = c[0].models[0];
  ModelSearchContext ctx{c, search_words("opus"), [](std::string_view key) { return key == "work:haiku"; }};
  EXPECT_EQ(model_search_filter(ctx, opus), &opus);
  EXPECT_EQ(model_search_filter(ctx, c[0].models[1]), nullptr);
  ctx.words = {};
  EXPECT_EQ(model_search_filter(ctx, c[0].models[1]), &c[0].models[1]);
  EXPECT_EQ(model_search_filter(ctx, c[0].models[2]), nullptr);
}

TEST(ModelSearch, InstanceLabel) {
  const auto c = catalog();
  EXPECT_EQ(instance_label(c, "work"), "Work Account");
  EXPECT_EQ(instance_label(c, "pi"), "Pi");
  EXPECT_EQ(instance_label(c, "missing"), "missing");
  // A model whose instance is not in the catalog is searched by its instance id.
  const SearchModel orphan = model("ghost", "m1", "Model One", "", "jcode");
  EXPECT_TRUE(model_matches_query(c, search_words("ghost jcode"), orphan));
  EXPECT_FALSE(model_matches_query(c, search_words("claude"), orphan));
  EXPECT_TRUE(model_matches_query(c, {}, orphan));
}
