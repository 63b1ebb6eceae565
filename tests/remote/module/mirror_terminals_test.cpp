// The mirror threads' terminals as the environment's pump drives them: the host's output, its
// exit reports and the link's loss, each routed by (environment, terminal), over a link that keeps
// what it is sent.
#include "ui/terminal/remote/mirror_terminals.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "session/session.h"
#include "session/support/recorded_link.h"
#include "ui/terminal/terminal_view.h"

namespace qc::ui {
namespace {

using remote::ClientMessage;

class MirrorTerminalsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> thread_of(const std::string& environment, std::shared_ptr<test::RecordedLink> link,
                                     std::optional<std::string> host_thread = std::string("h1")) {
    ThreadSetup setup;
    setup.instance = "claude";
    setup.project = "/srv/app";
    auto s = std::make_unique<Session>("h1", setup, 1000, SessionServices{});
    s->remote = test::link_through(std::move(link), std::move(host_thread));
    s->remote->environment = environment;
    return s;
  }
  // Opens a view for the thread; its number is the one the terminal_open carried.
  std::pair<TerminalView*, std::uint64_t> open(Session& thread, test::RecordedLink& link) {
    const std::size_t before = link.sent.size();
    views.emplace_back(terminals.make_view(thread, QStringLiteral("Terminal 1")));
    EXPECT_EQ(link.sent.size(), before + 1);
    const auto* o = link.sent.empty() ? nullptr : std::get_if<ClientMessage::TerminalOpen>(&link.sent.back().kind);
    EXPECT_TRUE(o);
    return {views.back().get(), o ? o->terminal : 0};
  }
  static std::vector<std::uint64_t> closes(const test::RecordedLink& link) {
    std::vector<std::uint64_t> out;
    for (const auto& m : link.sent)
      if (const auto* c = std::get_if<ClientMessage::TerminalClose>(&m.kind)) out.push_back(c->terminal);
    return out;
  }

  MirrorTerminals terminals;
  std::vector<std::unique_ptr<TerminalView>> views;
  std::shared_ptr<test::RecordedLink> link = std::make_shared<test::RecordedLink>();
};

TEST_F(MirrorTerminalsTest, OpeningSendsTheThreadAndSizeAndEachViewGetsItsOwnNumber) {
  auto bound = thread_of("env-1", link);
  auto draft = thread_of("env-1", link, std::nullopt);
  auto [first, n1] = open(*bound, *link);
  auto [second, n2] = open(*draft, *link);
  EXPECT_NE(n1, n2);
  EXPECT_EQ(link->frames()[0], R"({"type":"terminal_open","terminal":)" + std::to_string(n1) +
                                   R"(,"thread":"h1","project":"/srv/app","columns":80,"lines":24})");
  // A thread the host has not made yet opens in its project's folder.
  EXPECT_EQ(link->frames()[1], R"({"type":"terminal_open","terminal":)" + std::to_string(n2) +
                                   R"(,"thread":null,"project":"/srv/app","columns":80,"lines":24})");
  EXPECT_EQ(terminals.view("env-1", n1), first);
  EXPECT_EQ(terminals.view("env-1", n2), second);
  EXPECT_EQ(terminals.view("env-2", n1), nullptr) << "numbers are the environment's";
}

TEST_F(MirrorTerminalsTest, AThreadWhoseLinkIsDownOrMissingOpensNoViewAndSendsNothing) {
  struct Case {
    const char* name;
    bool linked, up;
  };
  const Case cases[] = {{"link down", true, false}, {"no client", false, true}, {"not a mirror", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto down = std::make_shared<test::RecordedLink>();
    down->up = c.up;
    auto thread = thread_of("env-1", down);
    if (!c.linked) thread->remote->client.reset();
    if (std::string_view(c.name) == "not a mirror") thread->remote.reset();
    EXPECT_FALSE(terminals.can_open(*thread));
    EXPECT_EQ(terminals.make_view(*thread, QStringLiteral("Terminal 1")), nullptr);
    EXPECT_TRUE(down->sent.empty());
    EXPECT_EQ(terminals.open_count(), 0u);
  }
  auto up = thread_of("env-1", link);
  EXPECT_TRUE(terminals.can_open(*up));
}

TEST_F(MirrorTerminalsTest, OutputReachesItsViewAndOutputNobodyShowsClosesTheTerminal) {
  auto thread = thread_of("env-1", link);
  auto [view, n] = open(*thread, *link);
  terminals.output("env-1", n, "aG9zdCQgcmVhZHkNCg==", *link);  // "host$ ready\r\n"
  EXPECT_EQ(view->line_text(0), "host$ ready");
  // Not base64: dropped, and the terminal stays open.
  terminals.output("env-1", n, "not*base64", *link);
  EXPECT_EQ(view->line_text(1), "");
  EXPECT_EQ(terminals.view("env-1", n), view);
  EXPECT_TRUE(closes(*link).empty());
  // Another environment's terminal of the same number is not this one.
  terminals.output("env-2", n, "eA==", *link);
  EXPECT_EQ(closes(*link), std::vector<std::uint64_t>{n});
  EXPECT_EQ(view->line_text(1), "");

  // The user closed the view: its back end closes the terminal, and each later output again.
  link->sent.clear();
  views.clear();
  EXPECT_EQ(closes(*link), std::vector<std::uint64_t>{n});
  terminals.output("env-1", n, "eA==", *link);
  terminals.output("env-1", n, "eA==", *link);
  EXPECT_EQ(closes(*link), (std::vector<std::uint64_t>{n, n, n}));
  EXPECT_EQ(terminals.open_count(), 0u);
}

TEST_F(MirrorTerminalsTest, AnExitShowsTheHostsErrorOrReportsTheShellsEndOnce) {
  auto thread = thread_of("env-1", link);
  auto [clean, n1] = open(*thread, *link);
  auto [failed, n2] = open(*thread, *link);
  QSignalSpy clean_exits(clean, &TerminalView::exited);
  QSignalSpy failed_exits(failed, &TerminalView::exited);

  terminals.exited("env-1", n1, std::nullopt);
  terminals.exited("env-1", n1, std::nullopt);  // no entry any more: nothing
  EXPECT_EQ(clean_exits.count(), 1);
  EXPECT_FALSE(clean->ended()) << "the drawer lets an exited view go";
  // Output for it after the exit is not drawn, and the host hears the terminal is gone.
  terminals.output("env-1", n1, "bGF0ZQ==", *link);
  EXPECT_EQ(clean->line_text(0), "");
  EXPECT_EQ(closes(*link), std::vector<std::uint64_t>{n1});

  terminals.exited("env-1", n2, std::string("Couldn't open a pseudo-terminal"));
  EXPECT_TRUE(failed->ended());
  EXPECT_EQ(failed->ended_message().toStdString(), "Couldn't open a pseudo-terminal");
  EXPECT_EQ(failed_exits.count(), 0);
  EXPECT_EQ(terminals.open_count(), 0u);
}

TEST_F(MirrorTerminalsTest, ALostLinkEndsTheViewsOfItsEnvironmentOnly) {
  auto other_link = std::make_shared<test::RecordedLink>();
  auto here = thread_of("env-1", link);
  auto there = thread_of("env-2", other_link);
  auto [a, na] = open(*here, *link);
  auto [b, nb] = open(*here, *link);
  auto [c, nc] = open(*there, *other_link);
  terminals.link_lost("env-1");
  for (TerminalView* v : {a, b}) {
    EXPECT_TRUE(v->ended());
    EXPECT_EQ(v->ended_message().toStdString(), kLinkDroppedText);
  }
  EXPECT_FALSE(c->ended());
  EXPECT_EQ(terminals.view("env-1", na), nullptr);
  EXPECT_EQ(terminals.view("env-1", nb), nullptr);
  EXPECT_EQ(terminals.view("env-2", nc), c);
  EXPECT_EQ(terminals.open_count(), 1u);
}

}  // namespace
}  // namespace qc::ui
