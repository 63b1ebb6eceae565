#include "host_fixture.h"

#include "remote/host/host_publisher.h"
#include "session/session.h"
#include "session/thread_commands.h"

namespace qc::test {
namespace {
namespace fs = std::filesystem;
using namespace remote;

class Publish : public HostFixture {
 protected:
  std::vector<ServerThread> windows(std::uint64_t client) { return of<ServerThread>(link.take(client)); }
  void change_notice(Session& s, std::size_t ix, std::string text) {
    s.items[ix] = TimelineItem{item::Notice{std::move(text), false}};
    s.touch(ix);
    s.notify();
  }
  void append_notice(Session& s, std::string text) {
    s.push_notice(std::move(text), false);
    s.notify();
  }
  // What the client's own reader makes of the last state broadcast.
  ServerState last_state() {
    auto b = link.take_broadcasts();
    EXPECT_FALSE(b.empty());
    if (b.empty()) return {};
    auto m = parse_server_message(b.back());
    EXPECT_TRUE(m);
    return m ? std::get<ServerState>(m.value->kind) : ServerState{};
  }
};

TEST_F(Publish, WindowsStartAtTheFirstChangedItemForEachClientApart) {
  Session* s = thread("t-1", 50);
  handle(1, ClientSubscribe{"t-1"});
  host->publish();
  auto w = windows(1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].from, 0u);
  EXPECT_EQ(w[0].len, 50u);
  EXPECT_EQ(w[0].items.size(), 50u);
  EXPECT_EQ(w[0].items, items_to_saved(s->items));

  change_notice(*s, 49, "last changed");
  host->publish();
  w = windows(1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].from, 49u);
  EXPECT_EQ(w[0].len, 50u);
  ASSERT_EQ(w[0].items.size(), 1u);
  EXPECT_EQ(w[0].items[0], item_to_saved(s->items[49]));

  // The second client follows from now: it gets all of it, the first only what it lacks.
  handle(2, ClientSubscribe{"t-1"});
  append_notice(*s, "appended");
  host->publish();
  w = windows(1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].from, 50u);
  EXPECT_EQ(w[0].len, 51u);
  EXPECT_EQ(w[0].items.size(), 1u);
  auto w2 = windows(2);
  ASSERT_EQ(w2.size(), 1u);
  EXPECT_EQ(w2[0].from, 0u);
  EXPECT_EQ(w2[0].len, 51u);

  // Cut to 40: no items, the new length.
  s->items.resize(40);
  s->notify();
  host->publish();
  w = windows(1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].from, 40u);
  EXPECT_EQ(w[0].len, 40u);
  EXPECT_TRUE(w[0].items.empty());

  // Nothing changed: no thread message at all; a subscribe again sends everything again.
  host->publish();
  EXPECT_TRUE(windows(1).empty());
  handle(1, ClientSubscribe{"t-1"});
  host->publish();
  w = windows(1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].from, 0u);
  EXPECT_EQ(w[0].len, 40u);
  EXPECT_EQ(w[0].items, items_to_saved(s->items));
}

TEST_F(Publish, TheWindowTextIsTheMessageTheLinkWrites) {
  Session* s = thread("t-1", 3);
  handle(1, ClientSubscribe{"t-1"});
  host->publish();
  const auto texts = link.take_texts(1);
  ASSERT_EQ(texts.size(), 1u);
  auto m = parse_server_message(texts[0]);
  ASSERT_TRUE(m);
  std::string written;
  ASSERT_EQ(m.value->serialize(written), json::Error{});
  EXPECT_EQ(texts[0], written);
  EXPECT_EQ(std::get<ServerThread>(m.value->kind).summary.title, s->title);
}

TEST_F(Publish, AStateEqualToTheLastIsNotSentAgain) {
  Session* s = thread("t-1", 2);
  thread("empty", 0);  // no items yet: not listed
  host->publish();
  ServerState state = last_state();
  // The text is exactly what the link's writer makes of the same state.
  std::string written;
  ASSERT_EQ(ServerMessage{host->state()}.serialize(written), json::Error{});
  EXPECT_EQ(host->host_state().last_state_broadcast, written);
  ASSERT_EQ(state.threads.size(), 1u);
  EXPECT_EQ(state.threads[0].id, "t-1");
  ASSERT_EQ(state.projects.size(), 1u);

  // A change that leaves the summary as it was: rebuilt, equal, not sent.
  s->notify();
  host->publish();
  EXPECT_TRUE(link.take_broadcasts().empty());

  s->commands().rename("Renamed");
  host->publish();
  state = last_state();
  ASSERT_EQ(state.threads.size(), 1u);
  EXPECT_EQ(state.threads[0].title, "Renamed");

  // While the server is stopped nothing is marked; its start sends the state again only when it
  // differs from the last one sent.
  link.up = false;
  s->commands().rename("While stopped");
  host->publish();
  link.up = true;
  host->server_started();
  host->publish();
  state = last_state();
  EXPECT_EQ(state.threads[0].title, "While stopped");
}

TEST_F(Publish, AProjectOrThreadWhosePathIsNotUtf8IsLeftOut) {
  thread("t-1", 1);
  const std::string bad = (root.path() / "bad\xff").string();
  fs::create_directories(bad);
  const std::size_t other = ws->ensure_project(bad);
  auto s = Session::restore(thread_record("t-bad", bad, 1), session_services());
  ws->add_thread(other, std::move(s));
  host->publish();
  const ServerState state = last_state();
  ASSERT_EQ(state.projects.size(), 1u);
  EXPECT_EQ(state.projects[0].path, repo);
  ASSERT_EQ(state.threads.size(), 1u);
  EXPECT_EQ(state.threads[0].id, "t-1");
  EXPECT_EQ(host->state(), state);
}

// A thread start-up left in its file: a follower gets every item once they are read on the jobs,
// and the host's thread never read them while it published.
TEST_F(Publish, AThreadLeftInItsFileIsSentOnceItsItemsAreRead) {
  const SavedThread record = thread_record("t-disk", ws->projects()[project].path, 30);
  write_thread(record);
  SavedThread head = record;
  head.items.clear();
  auto restored = Session::restore(head, session_services());
  restored->status = SessionStatus::Idle;
  ItemsSummary summary;
  summary.count = record.items.size();
  summary.has_first_message = true;
  restored->leave_items_on_disk(ItemsOnDisk{threads_dir / "t-disk.json", summary});
  Session* s = ws->add_thread(project, std::move(restored));
  ASSERT_FALSE(s->items_loaded());

  handle(1, ClientSubscribe{"t-disk"});
  host->publish();
  EXPECT_TRUE(s->items_loading());
  EXPECT_TRUE(windows(1).empty()) << "nothing is sent of a thread whose items are not in";
  settle();
  ASSERT_TRUE(s->items_loaded());
  host->publish();
  auto w = windows(1);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].from, 0u);
  EXPECT_EQ(w[0].len, record.items.size());
  EXPECT_EQ(w[0].items, record.items);
}

TEST_F(Publish, ADeletedOrUnknownThreadSendsNothing) {
  Session* s = thread("t-1", 2);
  handle(1, ClientSubscribe{"t-1"});
  handle(1, ClientSubscribe{"never"});
  ws->delete_thread(s, false);
  host->publish();
  EXPECT_TRUE(windows(1).empty());
  EXPECT_TRUE(last_state().threads.empty());
}

TEST_F(Publish, AWindowOverTheLimitGoesAsSeveralMessagesWithGrowingLength) {
  Session* s = thread("big", 0);
  const std::string six_mib(6u << 20, 'x');
  for (int i = 0; i < 5; ++i) s->push_notice(std::to_string(i) + six_mib, false);
  // A notice keeps only a few KiB; an assistant reply keeps all of it.
  s->items.clear();
  for (int i = 0; i < 5; ++i) s->push_assistant_item(std::to_string(i) + six_mib);
  s->notify();
  handle(1, ClientSubscribe{"big"});
  host->publish();
  const auto texts = link.take_texts(1);
  ASSERT_GE(texts.size(), 2u);
  std::uint64_t expect_from = 0;
  std::vector<SavedItem> all;
  for (const auto& t : texts) {
    EXPECT_LE(t.size(), kThreadWindowBytes + 4096);
    auto m = parse_server_message(t);
    ASSERT_TRUE(m);
    const auto& w = std::get<ServerThread>(m.value->kind);
    EXPECT_EQ(w.from, expect_from);
    EXPECT_EQ(w.len, w.from + w.items.size());
    expect_from = w.len;
    all.insert(all.end(), w.items.begin(), w.items.end());
  }
  EXPECT_EQ(expect_from, 5u);
  EXPECT_EQ(all, items_to_saved(s->items));
}

}  // namespace
}  // namespace qc::test
