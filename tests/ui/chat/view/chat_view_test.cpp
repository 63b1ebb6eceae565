// The chat view without a window: what a send does with a real session, the keys, the Escape
// cascade, the placeholder, the stash and the controls row's labels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <QFileInfo>

#include "session/support/recorded_link.h"
#include "ui/chat/dock/dock_model.h"
#include "ui/themes/palette.h"
#include "view_fixture.h"

namespace qc::chat::test {
namespace {

// A tool call whose permission request waits.
void push_request(Session& s, const std::string& name) {
  const std::size_t i = s.push_tool_item("tool-" + name, name, json::Value::object());
  auto* tool = s.items[i].as<item::Tool>();
  tool->permission = PermissionRequest{"req-" + name, json::Value::object(), {}, PermissionState::Pending};
  s.notify();
}

TEST(ChatViewSend, DeliverOrQueueByTheTable) {
  struct Case {
    bool busy;
    FollowUp follow_up;
    bool alternate;
    bool delivered;
  } cases[] = {
      {false, FollowUp::Queue, false, true}, {false, FollowUp::Steer, true, true}, {true, FollowUp::Steer, false, true},
      {true, FollowUp::Steer, true, false},  {true, FollowUp::Queue, false, false}, {true, FollowUp::Queue, true, true},
  };
  for (const auto& c : cases) {
    ViewFixture f;
    f.settings.follow_up = c.follow_up;
    if (c.busy) f.session->status = SessionStatus::Working;
    f.type("  hello  ");
    f.view.composer().send(c.alternate);
    SCOPED_TRACE(testing::Message() << c.busy << static_cast<int>(c.follow_up) << c.alternate);
    EXPECT_EQ(f.user_items(), c.delivered ? 1u : 0u);
    ASSERT_EQ(f.session->queue.size(), c.delivered ? 0u : 1u);
    if (!c.delivered) {
      EXPECT_EQ(f.session->queue[0].text, "hello");  // trimmed
    } else {
      EXPECT_FALSE(f.written->empty());
    }
    EXPECT_EQ(f.view.composer().text(), "");
  }
}

TEST(ChatViewSend, AFailedDeliveryGivesTheComposerItsTextAndAttachments) {
  ViewFixture f(/*with_agent=*/false);
  f.view.composer().add_attachments({"/tmp/a.txt", "/tmp/b.png", "/tmp/a.txt"});
  EXPECT_EQ(f.view.composer().attachments().size(), 2u);
  f.type("please work");
  f.view.composer().send(false);
  EXPECT_EQ(f.view.composer().text(), "please work");
  EXPECT_EQ(f.view.composer().attachments(), (std::vector<std::filesystem::path>{"/tmp/a.txt", "/tmp/b.png"}));

  // A draft typed meanwhile is kept; the failed message goes to the stash.
  ViewFixture g(false);
  g.type("first");
  g.view.composer().send(false);
  ASSERT_EQ(g.view.composer().text(), "first");
  g.view.composer().send(false);  // fails again: the composer was emptied by the send itself
  EXPECT_EQ(g.view.composer().text(), "first");
}

TEST(ChatViewSend, ASteeredQueuedMessageStaysQueuedUntilSent) {
  ViewFixture f(false);
  f.session->status = SessionStatus::Working;
  f.session->queue.push_back({"queued one", {}});
  EXPECT_TRUE(f.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_EQ(f.session->queue.size(), 1u);  // the agent could not take it
  EXPECT_EQ(f.view.composer().text(), "");

  ViewFixture g;
  g.session->status = SessionStatus::Working;
  g.session->queue.push_back({"queued one", {}});
  g.session->queue.push_back({"queued two", {}});
  EXPECT_TRUE(g.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_EQ(g.session->queue.size(), 1u);
  EXPECT_EQ(g.session->queue[0].text, "queued two");
  EXPECT_EQ(g.user_items(), 1u);
}

TEST(ChatViewSend, SteeringAMirrorsQueueAsksItsHost) {
  ViewFixture f(false);
  auto link = std::make_shared<qc::test::RecordedLink>();
  f.session->remote = qc::test::link_through(link);
  f.session->status = SessionStatus::Working;
  f.session->queue.push_back({"queued one", {}});
  EXPECT_TRUE(f.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier));
  ASSERT_EQ(link->sent.size(), 1u);
  EXPECT_EQ(link->sent[0], qc::test::action_on("h1", {remote::ThreadAction::SteerQueued{0}}));
  EXPECT_EQ(f.session->queue.size(), 1u);  // the host's queue is the one that moves
  EXPECT_EQ(f.user_items(), 0u);
}

TEST(ChatViewSend, AMirrorWhoseLinkIsDownKeepsTheComposersText) {
  ViewFixture f(false);
  auto link = std::make_shared<qc::test::RecordedLink>();
  link->up = false;
  f.session->remote = qc::test::link_through(link);
  std::vector<std::string> refused;
  QObject::connect(f.session.get(), &Session::link_refused, [&](const std::string& m) { refused.push_back(m); });
  f.type("please work");
  f.view.composer().send(false);
  EXPECT_EQ(f.view.composer().text(), "please work");
  EXPECT_EQ(f.user_items(), 0u);
  EXPECT_EQ(f.session->status, SessionStatus::Idle);
  EXPECT_EQ(refused, std::vector<std::string>{"Studio isn't connected; nothing was sent."});
  EXPECT_TRUE(link->sent.empty());

  link->up = true;
  f.view.composer().send(false);
  EXPECT_EQ(f.view.composer().text(), "");
  EXPECT_EQ(f.user_items(), 1u);
  EXPECT_EQ(link->sent, std::vector<remote::ClientMessage>{qc::test::action_on(
                            "h1", {remote::ThreadAction::Send{"please work", {}}})});
}

TEST(ChatViewSend, PlanApprovalQueueEditsAndBlankSends) {
  ViewFixture f;
  f.view.composer().send(false);  // blank: nothing
  EXPECT_EQ(f.user_items(), 0u);

  push_request(*f.session, "Bash");
  EXPECT_EQ(f.view.composer().placeholder(), "Resolve this approval request to continue");
  f.type("text");
  f.view.composer().send(false);
  EXPECT_EQ(f.view.composer().text(), "text");  // waits for the approval
  EXPECT_EQ(f.user_items(), 0u);

  ViewFixture p;
  push_request(*p.session, "ExitPlanMode");
  EXPECT_EQ(p.view.composer().placeholder(), "Add feedback to refine the plan, or leave this blank to implement it");
  p.type("  smaller steps ");
  p.view.composer().send(false);
  EXPECT_EQ(p.user_items(), 1u);  // feedback sent, the plan denied
  EXPECT_NE(p.session->items[0].as<item::Tool>()->permission->permission, PermissionState::Pending);

  ViewFixture q;
  q.session->status = SessionStatus::Working;
  q.session->queue = {{"one", {}}, {"two", {}}, {"three", {}}};
  EXPECT_TRUE(q.key(Qt::Key_Up, Qt::AltModifier));  // the last queued message
  EXPECT_EQ(q.view.composer().text(), "three");
  q.view.composer().edit_queued_message(1);
  q.type("TWO");
  q.view.composer().send(false);
  ASSERT_EQ(q.session->queue.size(), 3u);
  EXPECT_EQ(q.session->queue[1].text, "TWO");
  EXPECT_FALSE(q.view.composer().editing_queued());
}

TEST(ChatViewKeys, EnterBySendShortcut) {
  struct Case {
    SendShortcut shortcut;
    const char* text;
    Qt::KeyboardModifiers mods;
    bool sends;
  } cases[] = {
      {SendShortcut::Enter, "hi", {}, true},
      {SendShortcut::Enter, "hi", Qt::ShiftModifier, false},
      {SendShortcut::ModEnter, "hi", {}, false},
      {SendShortcut::ModEnter, "hi", Qt::ControlModifier, true},
      {SendShortcut::ModEnterMultiline, "hi", {}, true},
      {SendShortcut::ModEnterMultiline, "a\nb", {}, false},
      {SendShortcut::ModEnterMultiline, "a\nb", Qt::ControlModifier, true},
  };
  for (const auto& c : cases) {
    ViewFixture f;
    f.settings.send_shortcut = c.shortcut;
    f.type(c.text);
    const bool handled = f.key(Qt::Key_Return, c.mods);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(handled, c.sends);  // not taken: the editor breaks the line
    EXPECT_EQ(f.user_items(), c.sends ? 1u : 0u);
  }
}

TEST(ChatViewKeys, EscapeCascadeAndTheDismissedMenu) {
  ViewFixture f;
  f.view.menu().set_mention_files(f.session->cwd, {"src/", "src/main.cpp"});
  f.view.find().open();
  f.view.toggle_popover(ComposerPopover::Model);
  f.type("some text");
  EXPECT_TRUE(f.act(actions::Interrupt()));
  EXPECT_FALSE(f.view.find().is_open());
  EXPECT_TRUE(f.view.open_popover());
  EXPECT_TRUE(f.act(actions::Interrupt()));
  EXPECT_FALSE(f.view.open_popover());
  EXPECT_EQ(f.view.composer().text(), "some text");

  // The composer's own Escape closes the menu before anything else; the text stays.
  f.view.find().open();
  f.type("see @ma");
  ASSERT_TRUE(f.view.menu().active_trigger());
  EXPECT_EQ(f.view.menu().rows().size(), 1);
  EXPECT_TRUE(f.act(actions::Interrupt()));
  EXPECT_FALSE(f.view.menu().active_trigger());
  EXPECT_TRUE(f.view.find().is_open());
  EXPECT_EQ(f.view.composer().text(), "see @ma");
  f.type("see @mai");  // one more character: the menu is back
  EXPECT_TRUE(f.view.menu().active_trigger());
  EXPECT_TRUE(f.key(Qt::Key_Tab));
  EXPECT_EQ(f.view.composer().text(), "see @src/main.cpp ");
  EXPECT_TRUE(f.act(actions::Interrupt()));  // closes find
  EXPECT_FALSE(f.view.find().is_open());

  // Nothing left to close: Escape interrupts the running turn.
  f.session->status = SessionStatus::Working;
  const auto before = f.written->size();
  EXPECT_TRUE(f.act(actions::Interrupt()));
  EXPECT_GT(f.written->size(), before);
}

// The document reports the highlighter's restyling (a theme switch, the styling setting turned)
// as a change of its contents. That is no edit: a dismissed menu stays dismissed, and the view's
// parts are not read again for it.
TEST(ChatViewKeys, ARestyleOfTheTextIsNoEdit) {
  struct Case {
    const char* name;
    std::function<void(ViewFixture&)> restyle;
    int changes;  // of the view's parts, each told once
  };
  const Case cases[] = {
      {"bone", [](ViewFixture& f) { f.view.set_palette(metal::bone()); }, 1},
      {"graphite after bone",
       [](ViewFixture& f) {
         f.view.set_palette(metal::bone());
         f.view.set_palette(metal::graphite());
       },
       2},
      {"styling off",
       [](ViewFixture& f) {
         f.settings.rich_composer = false;
         f.view.refresh();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewFixture f;
    f.settings.rich_composer = true;
    f.view.refresh();
    f.view.menu().set_mention_files(f.session->cwd, {"src/", "src/main.cpp"});
    f.type("**see** @ma");
    ASSERT_TRUE(f.view.menu().active_trigger());
    ASSERT_TRUE(f.act(actions::Interrupt()));
    ASSERT_FALSE(f.view.menu().active_trigger());
    int told = 0;
    QObject::connect(&f.view.composer(), &ComposerModel::changed, [&] { ++told; });
    c.restyle(f);
    EXPECT_FALSE(f.view.menu().active_trigger()) << "the dismissed menu came back";
    EXPECT_EQ(f.view.composer().text(), "**see** @ma");
    EXPECT_EQ(told, c.changes) << "read again for the restyle";
    f.type("**see** @mai");  // a real edit still is one
    EXPECT_TRUE(f.view.menu().active_trigger());
  }
}

TEST(ChatViewKeys, UpRecallsAndStashKeys) {
  ViewFixture f;
  f.type("first");
  f.view.composer().send(false);
  f.session->status = SessionStatus::Idle;
  f.type("second");
  f.view.composer().send(false);
  f.session->status = SessionStatus::Idle;
  EXPECT_TRUE(f.key(Qt::Key_Up));
  EXPECT_EQ(f.view.composer().text(), "second");
  EXPECT_TRUE(f.key(Qt::Key_Up));
  EXPECT_EQ(f.view.composer().text(), "first");
  EXPECT_TRUE(f.key(Qt::Key_Down));
  EXPECT_TRUE(f.key(Qt::Key_Down));
  EXPECT_EQ(f.view.composer().text(), "");

  // Ctrl+S stashes a draft as typed; on an empty composer it opens the panel.
  f.type("  draft  ");
  EXPECT_TRUE(f.act(actions::ComposerStash()));
  EXPECT_EQ(f.view.composer().text(), "");
  ASSERT_EQ(f.view.stash().entries().size(), 1u);
  EXPECT_EQ(f.view.stash().entries()[0].text, "  draft  ");
  EXPECT_FALSE(f.view.stash().is_open());
  EXPECT_TRUE(f.act(actions::ComposerStash()));
  EXPECT_TRUE(f.view.stash().is_open());
  f.view.composer().set_text("other");
  f.view.stash().restore_stashed_prompt(0);  // the two change places
  EXPECT_EQ(f.view.composer().text(), "  draft  ");
  ASSERT_EQ(f.view.stash().entries().size(), 1u);
  EXPECT_EQ(f.view.stash().entries()[0].text, "other");
  EXPECT_TRUE(f.act(actions::ComposerStash()));  // stash the draft again
  EXPECT_TRUE(f.act(actions::ComposerStash()));  // open the panel
  EXPECT_EQ(f.view.stash().selection(), 1u);
  EXPECT_TRUE(f.key(Qt::Key_Backspace, Qt::ControlModifier));
  EXPECT_EQ(f.view.stash().entries().size(), 1u);
}

// The composer's own keys (editing the last queued message, plan mode, steering) are the key
// map's: a press reaches them through their bindings, and the dock's and the footer's tooltips
// name the keys as bound.
TEST(ChatViewKeys, TheComposersOwnKeysAreTheKeyMapsAndNamedAsBound) {
  toolkit::KeyMap rebound;
  ASSERT_FALSE(
      rebound.add_bindings({toolkit::bind<actions::ComposerEditLastQueued>("alt-e", "ChatView > Input"),
                            toolkit::bind<actions::ComposerTogglePlan>("ctrl-p", "ChatView > Input"),
                            toolkit::bind<actions::ComposerSteerQueued>("ctrl-alt-enter", "ChatView > Input")}));
  struct Case {
    bool rebind;
    int edit_key, plan_key, steer_key;
    Qt::KeyboardModifiers edit_mods, plan_mods, steer_mods;
    const char *edit_label, *steer_label;
  } cases[] = {
      {false, Qt::Key_Up, Qt::Key_Backtab, Qt::Key_Return, Qt::AltModifier, Qt::ShiftModifier,
       Qt::ControlModifier | Qt::ShiftModifier, "Alt+\u2191", "Ctrl+Shift+Enter"},
      {true, Qt::Key_E, Qt::Key_P, Qt::Key_Return, Qt::AltModifier, Qt::ControlModifier,
       Qt::ControlModifier | Qt::AltModifier, "Alt+E", "Ctrl+Alt+Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit_label);
    ViewFixture f;
    if (c.rebind) {
      f.keys.map = rebound;
      f.view.set_key_map(&f.keys.map);
    }
    qc::dock::DockModel dock;
    dock.set_key_map(&f.keys.map);
    dock.set_session(f.session.get());
    f.settings.plan_mode = true;
    f.settings.follow_up = FollowUp::Steer;
    f.settings.send_shortcut = SendShortcut::ModEnter;
    f.session->status = SessionStatus::Working;
    f.session->queue = {{"one", {}}, {"two", {}}};
    f.session->notify();

    const auto queue = dock.queue();
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue[1].edit_tooltip.toStdString(), std::string("Edit in the composer (") + c.edit_label + ")");
    EXPECT_EQ(queue[0].edit_tooltip.toStdString(), "Edit in the composer");
    EXPECT_EQ(queue[0].steer_tooltip.toStdString(), std::string("Send as a steer instead (") + c.steer_label + ")");
    EXPECT_EQ(queue[1].steer_tooltip.toStdString(), "Send as a steer instead");
    f.type("more");
    EXPECT_EQ(f.view.footer().buttons().send_tooltip.toStdString(),
              std::string("Click to steer, Ctrl-click or ") + c.steer_label + " to queue");

    EXPECT_TRUE(f.key(c.plan_key, c.plan_mods));
    EXPECT_EQ(f.session->permission_mode, PermissionMode::Plan);
    f.type("");
    EXPECT_TRUE(f.key(c.steer_key, c.steer_mods));  // the first queued message into the turn
    ASSERT_EQ(f.session->queue.size(), 1u);
    EXPECT_TRUE(f.key(c.edit_key, c.edit_mods));
    EXPECT_EQ(f.view.composer().text(), "two");
  }
}

// Find reads a plan up for approval in its "plan" argument, lower-cased past ASCII.
TEST(ChatViewFind, APlanIsFoundByItsText) {
  ViewFixture f;
  f.session->push_tool_item("plan-1", "ExitPlanMode", *json::read(R"({"plan":"Rewrite the ÜBER parser"})").value);
  f.session->push_tool_item("edit-1", "Edit", *json::read(R"({"plan":"über parser too"})").value);
  f.session->notify();
  f.view.find().open();
  f.view.find().setQuery(QStringLiteral("über parser"));
  ASSERT_TRUE(f.view.find().state());
  EXPECT_EQ(f.view.find().state()->matches, std::vector<std::size_t>{0}) << "only the plan's argument is read";
  EXPECT_EQ(f.view.find().status(), "1 of 1");
}

TEST(ChatViewKeys, DigitsAnswerAWaitingQuestionOnAnEmptyComposer) {
  ViewFixture f;
  item::Question q;
  q.title = "Proceed?";
  q.options = {"Yes", "No"};
  q.request_id = "r1";
  f.session->items.push_back({q});
  f.session->notify();
  EXPECT_EQ(f.view.composer().placeholder(), "Choose an option above");
  EXPECT_FALSE(f.key(Qt::Key_3));  // no third option
  f.type("x");
  EXPECT_FALSE(f.key(Qt::Key_2));  // the composer has text: the digit is typed
  f.type("");
  EXPECT_TRUE(f.key(Qt::Key_2));
  EXPECT_EQ(f.session->items[0].as<item::Question>()->answer, "No");
}

TEST(ChatViewControls, FoldAccessThenReasoningIntoTheOverflow) {
  ViewFixture f;
  f.settings.plan_mode = true;
  auto shown = [&](qreal width) {
    f.view.controls().set_width(width);
    const auto c = f.view.controls().chips();
    return std::tuple(c.reasoning_shown, c.access_shown, c.overflow);
  };
  EXPECT_EQ(shown(0), std::tuple(true, true, false));
  EXPECT_EQ(shown(900), std::tuple(true, true, false));
  EXPECT_EQ(shown(380), std::tuple(true, false, true));
  EXPECT_EQ(shown(250), std::tuple(false, false, true));
  // The shortcut of a folded control opens the overflow.
  f.view.toggle_popover(ComposerPopover::Traits);
  EXPECT_EQ(f.view.open_popover(), ComposerPopover::Overflow);
  // Picking an access mode in plan mode only changes what "Chat" returns to.
  f.view.controls().toggle_plan_mode();
  EXPECT_EQ(f.session->permission_mode, PermissionMode::Plan);
  f.view.controls().chooseOverflowRow("overflow-access-auto");
  EXPECT_EQ(f.session->permission_mode, PermissionMode::Plan);
  EXPECT_EQ(f.session->mode_before_plan, PermissionMode::Auto);
  f.view.controls().chooseOverflowRow("mode-chat");
  EXPECT_EQ(f.session->permission_mode, PermissionMode::Auto);

  ViewFixture pi(true, Provider::Pi);
  EXPECT_EQ(pi.view.controls().chips().access_label, "Full access");
  // Its chip says why the access is full: Pi has no approval prompts.
  EXPECT_EQ(pi.view.controls().chips().access_tooltip, "Pi runs its tools without asking; it has no approval prompts.");
  EXPECT_FALSE(pi.view.controls().chips().plan_shown);
}

TEST(ChatViewControls, ContextWindowOfZeroIsUnknown) {
  ViewFixture f;
  f.session->context_tokens = 500;
  f.session->context_window = 0;
  EXPECT_FALSE(f.view.footer().buttons().context_known);
  EXPECT_EQ(f.view.usage().line().context_label, "500 context");
  EXPECT_FALSE(f.view.usage().line().separator) << "no speed yet";
  f.session->context_window = 1000;
  EXPECT_EQ(f.view.footer().buttons().context_text, "50%");
  f.session->output_rate = 41.6;
  EXPECT_EQ(f.view.usage().line().speed_label, "42 tok/s");
  EXPECT_TRUE(f.view.usage().line().separator);
  f.settings.usage_bar = UsageBar::Off;
  EXPECT_FALSE(f.view.usage().line().shown);
}

TEST(ChatViewAttachments, ChipsRowsAndSizes) {
  const auto dir = std::filesystem::temp_directory_path() / ("qc-chat-attach-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, std::size_t bytes) {
    std::ofstream(dir / name) << std::string(bytes, 'x');
    return dir / name;
  };
  ViewFixture f;
  f.view.composer().add_attachments({write("shot.PNG", 10), write("notes.txt", 2048), write("archive.tar.gz", 3 * 1024 * 1024),
                          write("plan #2 50%.png", 1)});
  const auto rows = f.view.composer().attachment_rows();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].image);
  EXPECT_EQ(rows[0].size, "10 B");
  EXPECT_EQ(rows[0].remove_tooltip, "Remove shot.PNG");
  EXPECT_FALSE(rows[1].image);
  EXPECT_EQ(rows[1].size, "2 KB");  // whole kilobytes
  EXPECT_FALSE(rows[2].image);
  EXPECT_EQ(rows[2].size, "3.0 MB");
  // The image's source is a file URL: "#" and "%" stay part of the name.
  EXPECT_EQ(rows[3].source.toLocalFile(), rows[3].path);
  EXPECT_EQ(QFileInfo(rows[3].source.toLocalFile()).fileName(), "plan #2 50%.png");
  // Images are chips, other files rows; each keeps its index among the attachments.
  std::vector<int> images, files;
  for (const auto& c : f.view.composer().attached_images()) images.push_back(c.index);
  for (const auto& c : f.view.composer().attached_files()) files.push_back(c.index);
  EXPECT_EQ(images, (std::vector<int>{0, 3}));
  EXPECT_EQ(files, (std::vector<int>{1, 2}));
  f.view.composer().removeAttachment(1);
  f.view.composer().removeAttachment(2);
  EXPECT_EQ(f.view.composer().attachments().size(), 2u);
  // Attachments alone are a message; they leave the composer with it.
  f.view.composer().send(false);
  EXPECT_EQ(f.user_items(), 1u);
  EXPECT_TRUE(f.view.composer().attachments().empty());
  std::filesystem::remove_all(dir);
}

TEST(ChatViewStatus, SnoozedThenSettledLines) {
  ViewFixture f;
  f.type("hi");
  f.view.composer().send(false);
  f.view.wall_clock = [] { return std::uint64_t{1'000'000}; };
  EXPECT_FALSE(f.view.status_line().line().shown);
  f.session->settled = true;
  f.session->snoozed_until = 1'000'000;  // ends exactly now: over
  EXPECT_EQ(f.view.status_line().line().action, "Un-settle");
  f.session->snoozed_until = 2'000'000;
  EXPECT_TRUE(f.view.status_line().line().shown);
  EXPECT_EQ(f.view.status_line().line().action, "Wake now");
  f.view.status_line().act();
  EXPECT_FALSE(f.session->snoozed_until);
  f.view.status_line().act();
  EXPECT_FALSE(f.session->settled);
  EXPECT_FALSE(f.view.status_line().line().shown);
}

}  // namespace
}  // namespace qc::chat::test
