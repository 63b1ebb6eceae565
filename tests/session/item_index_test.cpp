// The session's index of open requests and of what an update changed, against a walk over
// every item after each step.

#include <gtest/gtest.h>

#include <functional>

#include "session/item_index.h"
#include "session/support/session_fixture.h"

namespace qc {
namespace item_index_test {

std::vector<std::size_t> walk(const Items& items) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (is_open_request(items[i])) out.push_back(i);
  return out;
}

TimelineItem reply(std::string text) {
  item::Assistant a;
  a.text = std::move(text);
  return {std::move(a)};
}
TimelineItem question(std::optional<std::string> answer = std::nullopt) {
  return {item::Question{"Pick", std::nullopt, {"a", "b"}, false, std::move(answer), "q"}};
}
TimelineItem asking_tool() {
  item::Tool t;
  t.id = "t";
  t.name = "Edit";
  t.permission = PermissionRequest{"r", json::Value::object(), {}, PermissionState::Pending};
  return {std::move(t)};
}
void answer(TimelineItem& tool) { tool.as<item::Tool>()->permission->permission = PermissionState::Allowed; }

TEST(ItemIndex, FollowsEachUpdateAsAWalkWouldSeeIt) {
  struct Step {
    const char* name;
    std::function<void(Items&)> change;
    std::set<std::size_t> changed;  // as the update reports them
    bool added;                     // the update reports items added from the size before it
    bool others_changed;
  };
  const Step steps[] = {
      {"a reply and a question come", [](Items& i) { i.push_back(reply("a")); i.push_back(question()); }, {}, true, true},
      {"the reply grows", [](Items& i) { i[0].as<item::Assistant>()->text += "b"; }, {0}, false, false},
      {"nothing changes", [](Items&) {}, {}, false, false},
      {"a tool asks", [](Items& i) { i.push_back(asking_tool()); }, {}, true, true},
      {"the question is answered", [](Items& i) { i[1].as<item::Question>()->answer = "a"; }, {1}, false, true},
      {"the tool is answered while the reply grows",
       [](Items& i) { answer(i[2]); i[0].as<item::Assistant>()->text += "c"; }, {0, 2}, false, true},
      {"a reply takes the place of an answered question", [](Items& i) { i[1] = reply("x"); }, {1}, false, true},
      {"a question takes the place of a reply", [](Items& i) { i[0] = question(); }, {0}, false, true},
      {"the last two go and one asking comes", [](Items& i) { i.resize(1); i.push_back(asking_tool()); }, {}, false,
       true},
      {"items grow without a word", [](Items& i) { i.push_back(question()); i.push_back(reply("y")); }, {}, false,
       true},
  };
  Items items;
  ItemIndex index;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::size_t before = items.size();
    step.change(items);
    index.update(items, step.changed, step.added ? before : items.size());
    EXPECT_EQ(index.open_requests(), walk(items));
    EXPECT_EQ(index.take_others_changed(), step.others_changed);
  }
}

TEST(ItemIndex, AskedInTheMiddleOfAnUpdateItStaysRightAtItsEnd) {
  Items items{reply("a")};
  ItemIndex index;
  index.update(items, {}, 0);
  index.take_others_changed();
  // A tool comes without its request; asked now, then the request is set, as a protocol does.
  items.push_back({item::Tool{}});
  index.update(items, {}, 1);
  EXPECT_TRUE(index.open_requests().empty());
  items[1] = asking_tool();
  index.update(items, {}, 1);  // the end of the update names the same new items
  EXPECT_EQ(index.open_requests(), std::vector<std::size_t>{1});
  EXPECT_TRUE(index.take_others_changed());
  EXPECT_FALSE(index.take_others_changed()) << "told once";
}

class SessionIndex : public test::SessionFixture {};

constexpr const char* kAskEdit =
    R"({"type":"control_request","request_id":"p1","request":{"subtype":"can_use_tool","tool_name":"Edit","tool_use_id":"t1","input":{"file":"a"}}})";

std::string delta(const char* text) {
  return std::string(R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")") +
         text + R"("}}})";
}

TEST_F(SessionIndex, AStreamedReplyIsToldAsRepliesOnlyAndARequestIsNot) {
  auto s = make(Provider::Claude);
  const std::string hello = delta("Hello "), world = delta("world");
  struct Batch {
    const char* name;
    std::vector<std::string> lines;
    bool replies_only;
    bool open;
  } batches[] = {
      {"the reply opens",
       {R"({"type":"stream_event","event":{"type":"message_start","message":{"id":"m1"}}})",
        R"({"type":"stream_event","event":{"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}}})"},
       false, false},
      {"one delta", {hello}, true, false},
      {"two deltas", {world, hello}, true, false},
      {"a permission request", {kAskEdit}, false, true},
      {"a delta while it waits", {world}, true, true},
  };
  for (const Batch& b : batches) {
    SCOPED_TRACE(b.name);
    std::vector<agents::AgentEvent> events;
    for (const auto& line : b.lines) events.push_back(agents::AgentEvent::json_value(test::parse(line)));
    s->apply_events(std::move(events));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().replies_only, b.replies_only);
    EXPECT_EQ(s->replies_only_update(), b.replies_only);
    EXPECT_EQ(s->has_open_request(), b.open);
    EXPECT_EQ(s->open_requests(), walk(s->items));
  }
  const auto tool = walk(s->items);
  ASSERT_EQ(tool.size(), 1u);
  s->answer_permission(tool[0], PermissionDecision::Allow);
  EXPECT_FALSE(s->has_open_request());
  EXPECT_FALSE(changes.back().replies_only);
}

}  // namespace item_index_test
}  // namespace qc
