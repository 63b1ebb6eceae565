// Answering an agent's questions by choice: recorded at once, moved on after the short delay,
// only the latest choice moving on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "session/support/session_fixture.h"
#include "ui/chat/dock/request_resolver.h"

namespace qc::dock {
namespace {

class Resolver : public test::SessionFixture {
 protected:
  // One pending ask-user call with these questions (true: several answers).
  std::unique_ptr<Session> with_questions(std::vector<bool> multi) {
    auto s = make(Provider::Claude);
    std::vector<AskQuestion> questions;
    for (bool m : multi) questions.push_back(AskQuestion{"Q?", "", {{"a", ""}, {"b", ""}, {"c", ""}}, m});
    item::Tool tool;
    tool.id = "toolu_1";
    tool.name = "AskUserQuestion";
    tool.questions = QuestionSet(std::move(questions));
    tool.permission = PermissionRequest{"req-1", {}, {}, PermissionState::Pending};
    s->items.push_back(TimelineItem{std::move(tool)});
    return s;
  }
  static const QuestionSet& set(const Session& s) { return *s.items[0].as<item::Tool>()->questions; }
  static bool settled(RequestResolver& r) {
    return QTest::qWaitFor([&] { return !r.resolving(); }, 5000);
  }
};

TEST_F(Resolver, SingleAnswerShowsThenMovesOnAndSendsOnce) {
  auto s = with_questions({false, false, false});
  RequestResolver r(*s);
  r.resolve_pending_request(0, 1);
  EXPECT_EQ(r.resolving(), (Resolving{0, 0, 1}));
  EXPECT_EQ(set(*s).shown, 0u);  // the choice shows first
  ASSERT_TRUE(settled(r));
  EXPECT_EQ(set(*s).shown, 1u);

  r.resolve_pending_request(0, 0);
  ASSERT_TRUE(settled(r));
  const std::size_t before = written->size();
  r.resolve_pending_request(0, 2);
  EXPECT_EQ(r.resolving(), (Resolving{0, 2, 2}));
  ASSERT_TRUE(settled(r));
  EXPECT_EQ(written->size(), before + 1);  // the answers, once
  EXPECT_NE(s->items[0].as<item::Tool>()->permission->permission, PermissionState::Pending);
}

TEST_F(Resolver, OnlyTheLatestChoiceMovesOn) {
  auto s = with_questions({false, false});
  RequestResolver r(*s);
  r.resolve_pending_request(0, 0);
  r.resolve_pending_request(0, 2);
  ASSERT_TRUE(settled(r));
  EXPECT_EQ(set(*s).shown, 1u);  // one step, not two
  EXPECT_EQ(set(*s).chosen[0], std::vector<std::size_t>{2});
}

TEST_F(Resolver, SeveralAnswersAndBadChoicesDoNotMoveOn) {
  auto s = with_questions({true});
  RequestResolver r(*s);
  r.resolve_pending_request(0, 1);
  EXPECT_FALSE(r.resolving());
  EXPECT_EQ(set(*s).chosen[0], std::vector<std::size_t>{1});
  r.resolve_pending_request(0, 3);  // equal to the option count
  r.resolve_pending_request(5, 0);  // no such item
  EXPECT_FALSE(r.resolving());
  EXPECT_EQ(set(*s).chosen[0], std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace qc::dock
