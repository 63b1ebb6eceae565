// Question cards read from the question tool's input, and the answers object.

#include <gtest/gtest.h>

#include "json/json.h"
#include "timeline/agent_questions.h"

namespace qc {
namespace {

json::Value parse(const char* text) { return json::Value::parse(text); }

TEST(AgentQuestions, ReadsCardsLeniently) {
  auto card = ask_questions_from_input(parse(R"({"questions":[
      {"question":"Which DB?","header":"Storage","multiSelect":true,"options":[
          {"label":"Postgres","description":"Relational"},{"description":"no label"},{"label":"SQLite","description":""},
          {"label":""}]},
      {"header":"no question"},
      7,
      {"question":"Name? ","options":"none","multiSelect":"true"},
      {"question":""}]})"));
  ASSERT_TRUE(card);
  ASSERT_EQ(card->size(), 3u);
  const AskQuestion& db = (*card)[0];
  EXPECT_EQ(db.question, "Which DB?");
  EXPECT_EQ(db.header, "Storage");
  EXPECT_TRUE(db.multi_select);
  ASSERT_EQ(db.options.size(), 3u);
  EXPECT_EQ(db.options[0].label, "Postgres");
  EXPECT_EQ(db.options[0].description, "Relational");
  EXPECT_EQ(db.options[1].label, "SQLite");
  EXPECT_EQ(db.options[1].description, std::nullopt);
  EXPECT_EQ(db.options[2].label, "");

  const AskQuestion& name = (*card)[1];
  EXPECT_EQ(name.question, "Name? ") << "texts are not trimmed";
  EXPECT_EQ(name.header, "");
  EXPECT_TRUE(name.options.empty());
  EXPECT_FALSE(name.multi_select);
  EXPECT_EQ((*card)[2].question, "");

  EXPECT_FALSE(ask_questions_from_input(parse(R"({"questions":[{"header":"x"},3]})")));
  EXPECT_FALSE(ask_questions_from_input(parse(R"({"questions":{"question":"x"}})")));
  EXPECT_FALSE(ask_questions_from_input(parse(R"({})")));
  EXPECT_FALSE(ask_questions_from_input(parse(R"(null)")));
}

TEST(AgentQuestions, AnswersObject) {
  auto q = [](const char* text) { return AskQuestion{text, "", {}, false}; };
  const std::vector<AskQuestion> three{q("A?"), q("B?"), q("C?")};
  EXPECT_EQ(json::write_compact(ask_answers_object(three, {std::string("1"), std::nullopt, std::string("3")})),
            R"({"A?":"1","C?":"3"})");
  EXPECT_EQ(json::write_compact(ask_answers_object({q("A?")}, {std::string("1"), std::string("extra")})),
            R"({"A?":"1"})");
  EXPECT_EQ(json::write_compact(ask_answers_object(three, {})), "{}");

  // The same text shares one key in its first position; a trailing space makes another key.
  const std::vector<AskQuestion> repeated{q("Same"), q("Other"), q("Same"), q("Same ")};
  EXPECT_EQ(json::write_compact(ask_answers_object(
                repeated, {std::string("first"), std::string("o"), std::string("later"), std::string("spaced")})),
            R"({"Same":"later","Other":"o","Same ":"spaced"})");
}

}  // namespace
}  // namespace qc
