// The composer's key, send, recall and fit rules as tables of cases.
#include <gtest/gtest.h>

#include "ui/chat/composer/composer_keys.h"
#include "ui/chat/composer/controls_row.h"
#include "ui/chat/composer/formats.h"
#include "ui/chat/composer/history_recall.h"
#include "ui/chat/composer/send_rules.h"

namespace qc::chat {
namespace {

TEST(ComposerKeys, EnterAndCtrlEnterBySendShortcut) {
  using S = SendShortcut;
  using A = EnterAction;
  struct Case {
    S shortcut;
    const char* text;
    A enter, ctrl_enter;
  } cases[] = {
      {S::Enter, "hi", A::Send, A::SendAlternate},
      {S::Enter, "a\nb", A::Send, A::SendAlternate},
      {S::ModEnter, "hi", A::LineBreak, A::Send},
      {S::ModEnterMultiline, "one line", A::Send, A::SendAlternate},
      {S::ModEnterMultiline, "two\nlines", A::LineBreak, A::Send},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(enter_action(c.shortcut, c.text, false, false), c.enter);
    EXPECT_EQ(enter_action(c.shortcut, c.text, true, false), c.ctrl_enter);
    // Shift+Enter always keeps the editor's line break.
    EXPECT_EQ(enter_action(c.shortcut, c.text, false, true), A::LineBreak);
    EXPECT_EQ(enter_action(c.shortcut, c.text, true, true), A::LineBreak);
  }
}

TEST(ComposerKeys, EscapeClosesInFixedOrderBeforeInterrupting) {
  using E = EscapeStep;
  EscapeFacts all{true, true, true, true, true};
  EXPECT_EQ(escape_step(all), E::CloseFind);
  all.find_open = false;
  EXPECT_EQ(escape_step(all), E::ClosePopover);
  all.popover_open = false;
  EXPECT_EQ(escape_step(all), E::CloseStash);
  all.stash_open = false;
  EXPECT_EQ(escape_step(all), E::DismissTrigger);
  all.trigger_active = false;
  EXPECT_EQ(escape_step(all), E::CloseTurnDiff);
  all.turn_diff_open = false;
  EXPECT_EQ(escape_step(all), E::Interrupt);
  EXPECT_EQ(escape_step({false, false, false, false, true}), E::CloseTurnDiff);
}

TEST(SendRules, DeliverOrQueueByBusyFollowUpAndGesture) {
  struct Case {
    bool busy;
    FollowUp follow_up;
    bool alternate;
    SendStep step;
  } cases[] = {
      {false, FollowUp::Steer, false, SendStep::Deliver}, {false, FollowUp::Queue, true, SendStep::Deliver},
      {false, FollowUp::Queue, false, SendStep::Deliver}, {true, FollowUp::Steer, false, SendStep::Deliver},
      {true, FollowUp::Steer, true, SendStep::Queue},     {true, FollowUp::Queue, false, SendStep::Queue},
      {true, FollowUp::Queue, true, SendStep::Deliver},
  };
  for (const auto& c : cases) {
    SendFacts f;
    f.text_empty = false;
    f.busy = c.busy;
    f.follow_up = c.follow_up;
    f.alternate = c.alternate;
    EXPECT_EQ(decide_send(f), c.step) << c.busy << static_cast<int>(c.follow_up) << c.alternate;
  }
}

TEST(SendRules, RequestsAndEmptyTextComeBeforeDelivery) {
  SendFacts f;
  EXPECT_EQ(decide_send(f), SendStep::Nothing);  // blank, nothing attached
  f.attachments_empty = false;
  EXPECT_EQ(decide_send(f), SendStep::Deliver);  // attachments alone go
  f.editing_queued = true;
  EXPECT_EQ(decide_send(f), SendStep::ReplaceQueued);
  f.plan_pending = true;
  EXPECT_EQ(decide_send(f), SendStep::ApprovePlan);  // blank text approves the plan
  f.text_empty = false;
  EXPECT_EQ(decide_send(f), SendStep::RefinePlan);
  f.approval_pending = true;
  EXPECT_EQ(decide_send(f), SendStep::Nothing);  // another tool's approval waits
  f.question_pending = true;
  EXPECT_EQ(decide_send(f), SendStep::AnswerQuestion);
  f.trigger_active = true;
  EXPECT_EQ(decide_send(f), SendStep::Nothing);  // Enter belongs to the menu
}

TEST(HistoryRecall, UpDownThroughEarlierMessages) {
  Items items;
  for (const char* t : {"first", "  ", "second", "second", "third"}) {
    item::User u;
    u.text = t;
    items.push_back({u});
  }
  const auto entries = history_entries(items);
  ASSERT_EQ(entries, (std::vector<std::string>{"first", "second", "third"}));

  HistoryRecall h;
  EXPECT_FALSE(recall_history(h, "", false, entries).handled);  // Down on a fresh composer
  auto r = recall_history(h, "", true, entries);
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.composer, "third");
  EXPECT_EQ(recall_history(h, "third", true, entries).composer, "second");
  EXPECT_EQ(recall_history(h, "second", true, entries).composer, "first");
  EXPECT_EQ(recall_history(h, "first", true, entries).composer, "first");  // stays at the first
  EXPECT_EQ(recall_history(h, "first", false, entries).composer, "second");
  EXPECT_EQ(recall_history(h, "second", false, entries).composer, "third");
  r = recall_history(h, "third", false, entries);  // past the newest: empty
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.composer, "");
  EXPECT_FALSE(h.text);

  // An edited recalled text is the user's own: no more recall.
  recall_history(h, "", true, entries);
  EXPECT_FALSE(recall_history(h, "third!", true, entries).handled);
  EXPECT_FALSE(recall_history(h, "", true, {}).handled);
}

TEST(ControlsFit, FoldsAccessThenReasoningAsTheCardNarrows) {
  // Model "Sonnet" (6), reasoning "High" (4), access "Supervised" (10) with the plan toggle.
  ControlsFitInput in{0, 68, 6, 4, 10, true};
  struct Case {
    float width;
    ControlsFit fit;
  } cases[] = {
      {0, {}},     // not measured yet: all in full
      {1000, {}},  // room for everything
      {500, {}},
      // Needs 94 + 87 + 204 = 385 in full; 480 leaves 370: the access chip goes compact.
      {480, {false, false, true, false}},
      {380, {false, false, true, false}},
      {370, {true, false, true, false}},
      // compact both: 94 + 51 + 88 = 233; fold access: 94 + 51 + 32 = 177.
      {330, {true, false, true, true}},
      {250, {true, true, true, true}},
      {100, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    in.controls_width = c.width;
    EXPECT_EQ(fit_controls(in), c.fit) << c.width;
  }
  // Without a reasoning chip the fit works on the access chip alone.
  ControlsFitInput access_only{300, 68, 6, std::nullopt, 10, false};
  const auto fit = fit_controls(access_only);
  EXPECT_FALSE(fit.reasoning_folded);
  EXPECT_FALSE(fit.reasoning_compact);
  // A very long model name counts as 200 px.
  ControlsFitInput long_name{480, 68, 400, 4, 10, true};
  ControlsFitInput capped{480, 68, 29, 4, 10, true};
  EXPECT_EQ(fit_controls(long_name), fit_controls(capped));
  // Monotone: a narrower card never shows more.
  int last = 0;
  for (float w = 1200; w > 0; w -= 7) {
    in.controls_width = w;
    const auto f = fit_controls(in);
    const int hidden = f.access_compact + f.reasoning_compact + f.access_folded + f.reasoning_folded;
    EXPECT_GE(hidden, last) << w;
    last = hidden;
  }
}

TEST(ControlsRow, LabelsOfReasoningAndAccess) {
  EXPECT_STREQ(access_look(access_index(Provider::Pi, PermissionMode::Default, PermissionMode::Default)).label,
               "Full access");
  EXPECT_STREQ(access_look(access_index(Provider::Claude, PermissionMode::Plan, PermissionMode::Default)).label,
               "Supervised");
  EXPECT_STREQ(access_look(access_index(Provider::Claude, PermissionMode::AcceptEdits, PermissionMode::Default)).icon,
               "icons/pen-line.svg");
  EXPECT_EQ(reasoning_label(Provider::Claude, ReasoningChoice::of_level(ReasoningLevel::Xhigh), std::nullopt),
            "Extra High");
  EXPECT_EQ(reasoning_label(Provider::Pi, ReasoningChoice::default_choice(), std::nullopt), "Default");
  EXPECT_EQ(reasoning_chip_text({ReasoningLevel::High}, true, true, "High"), "High Fast");
  EXPECT_EQ(reasoning_chip_text({}, true, false, "Default"), "Normal");
  EXPECT_EQ(reasoning_chip_text({}, true, true, "Default"), "Fast");
  EXPECT_EQ(reasoning_chip_text({}, false, true, "Default"), std::nullopt);
  EXPECT_EQ(reasoning_levels(Provider::Claude, std::nullopt, {}).size(), 5u);
  EXPECT_TRUE(reasoning_levels(Provider::Jcode, std::nullopt, {}).empty());
  EXPECT_EQ(reasoning_levels(Provider::Pi, std::nullopt, {ReasoningLevel::Low}),
            std::vector<ReasoningLevel>{ReasoningLevel::Low});
  EXPECT_EQ(reserved_controls_width(true, false, 0, true), 72 + 130);
  EXPECT_EQ(reserved_controls_width(false, true, 1, false), 36 + 220);
}

TEST(Formats, TokenCountsElapsedAndContext) {
  struct Case {
    std::uint64_t n;
    const char* text;
  } counts[] = {{0, "0"},          {999, "999"},         {1000, "1k"},       {1049, "1k"},
                {1051, "1.1k"},    {12345, "12.3k"},     {100000, "100k"},   {999949, "999.9k"},
                {999950, "1M"},    {999999, "1M"},       {1000000, "1M"},    {1340000, "1.3M"}};
  for (const auto& c : counts) EXPECT_EQ(format_token_count(c.n), c.text) << c.n;
  EXPECT_EQ(format_elapsed(0), "0s");
  EXPECT_EQ(format_elapsed(60), "1m 0s");
  EXPECT_EQ(format_elapsed(3599), "59m 59s");
  EXPECT_EQ(format_elapsed(3661), "1h 1m");
  // Halves to even; a window of 0 is unknown, not 50000 %.
  EXPECT_EQ(context_metric_text(125, 1000), "12%");
  EXPECT_EQ(context_metric_text(135, 1000), "14%");
  EXPECT_EQ(context_metric_text(996, 1000), "100%");
  EXPECT_EQ(context_metric_text(500, 0), "500");
  EXPECT_EQ(context_metric_text(1500, std::nullopt), "1.5k");
  EXPECT_EQ(context_metric_text(std::nullopt, 1000), std::nullopt);
  EXPECT_FALSE(context_percent(500, 0));
}

}  // namespace
}  // namespace qc::chat

#include "ui/chat/composer/context_menu.h"

namespace qc::chat {
namespace {

TEST(ComposerContextMenu, EntriesEnabledByEditabilityAndSelection) {
  auto enabled = [](bool editable, bool selection) {
    std::vector<bool> out;
    for (const auto& e : markdown_context_menu(editable, selection))
      if (!e.label.empty()) out.push_back(e.enabled);
    return out;
  };
  EXPECT_EQ(enabled(true, false), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(enabled(true, true), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(enabled(false, true), (std::vector<bool>{false, true, false, true}));  // read-only
  EXPECT_EQ(markdown_context_menu(true, true)[3].label, "");  // the separator before Select All
}

}  // namespace
}  // namespace qc::chat
