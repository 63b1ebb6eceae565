// The link client against a scripted host (Python's websockets), on short timings.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>

#include "remote/link_fixture.h"

namespace qc::remote {
namespace {

using test::ClientEvents;
using test::Peer;
using Event = RemoteClientEvent;

std::string host_address(Peer& host) { return "127.0.0.1:" + std::to_string(host.port()); }

// A port nothing listens on.
std::string refused_address() {
  qc::test::ensure_app();
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const auto port = probe.serverPort();
  probe.close();
  return "127.0.0.1:" + std::to_string(port);
}

TEST(LinkClient, EachFirstAnswerOfAHostEndsTheAttemptItsWay) {
  struct Case {
    const char* mode;
    const char* failed;  // none: welcomed
  };
  const Case cases[] = {
      {"welcome", nullptr},
      {"state_first", "the host answered something unexpected"},
      {"drop", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Peer host({"host", c.mode});
    ClientEvents events;
    auto client = test::start_client(events, host_address(host), "the-key");
    auto hello = host.take("hello");
    ASSERT_TRUE(hello) << host.errors();
    const auto sent = json::read((*hello)["text"].get<std::string>());
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent.value)["type"], "hello");
    EXPECT_EQ((*sent.value)["key"], "the-key");
    EXPECT_EQ((*sent.value)["name"], "test-client");
    EXPECT_EQ((*sent.value)["protocol"], 1);
    if (c.failed) {
      ASSERT_TRUE(events.wait_count<Event::Failed>(1));
      EXPECT_EQ(events.all<Event::Failed>()[0]->message, c.failed);
      EXPECT_EQ(events.count<Event::Connected>(), 0u);
      continue;
    }
    ASSERT_TRUE(events.wait_count<Event::Connected>(1));
    EXPECT_EQ(events.all<Event::Connected>()[0]->host, "scripted");
    EXPECT_TRUE(std::holds_alternative<Event::Connecting>(events.events[0].value));
    if (std::string(c.mode) == "drop") {
      // A welcomed connection that ends is a failure, and the next wait is the first one again.
      ASSERT_TRUE(events.wait_count<Event::Failed>(1));
      EXPECT_EQ(events.all<Event::Failed>()[0]->message, "The host closed the connection.");
      ASSERT_TRUE(events.wait_count<Event::Connected>(2));
    }
  }
}

TEST(LinkClient, AFirstFramePast64KiBEndsTheAttemptBeforeItIsRead) {
  struct Case {
    int kib;        // the welcome's host name
    bool welcomed;  // else the client closes with 1009 and tries again
  };
  for (const Case c : {Case{60, true}, Case{70, false}}) {
    SCOPED_TRACE(c.kib);
    Peer host({"host", "welcome_kib:" + std::to_string(c.kib)});
    ClientEvents events;
    auto client = test::start_client(events, host_address(host), "k");
    if (c.welcomed) {
      ASSERT_TRUE(events.wait_count<Event::Connected>(1)) << host.errors();
      EXPECT_EQ(events.all<Event::Connected>()[0]->host.size(), static_cast<std::size_t>(c.kib) << 10);
      continue;
    }
    auto closed = host.take("closed_by_client");
    ASSERT_TRUE(closed) << host.errors();
    EXPECT_EQ((*closed)["code"], 1009) << "the close says the message was too big";
    ASSERT_TRUE(events.wait_count<Event::Connecting>(2)) << "a failed attempt is tried again";
    EXPECT_EQ(events.count<Event::Connected>(), 0u);
    const auto failed = events.all<Event::Failed>();
    ASSERT_FALSE(failed.empty());
    // A read error of the websocket layer, in its words: neither the host's close nor an answer.
    EXPECT_NE(failed[0]->message, "The host closed the connection.");
    EXPECT_NE(failed[0]->message, "the host answered something unexpected");
    EXPECT_FALSE(failed[0]->message.empty());
  }
}

TEST(LinkClient, AHostThatNeverAnswersFailsTheAttemptAndItIsTriedAgain) {
  for (const char* mode : {"raw_silent", "mute"}) {
    SCOPED_TRACE(mode);
    Peer host({"host", mode});
    ClientEvents events;
    const auto timings = test::quick_timings();
    auto client = test::start_client(events, host_address(host), "k", timings);
    ASSERT_TRUE(events.wait_count<Event::Connecting>(2));
    const auto failed = events.times<Event::Failed>();
    ASSERT_FALSE(failed.empty());
    // Both times are when the events reached this thread, each a moment after it was sent.
    EXPECT_GE(failed[0] - events.times<Event::Connecting>()[0], timings.answer.count() - 50);
    EXPECT_GE(host.count("connection"), 1u);
  }
}

TEST(LinkClient, AfterDeniedNothingMoreHappens) {
  Peer host({"host", "denied"});
  ClientEvents events;
  const auto timings = test::quick_timings();
  auto client = test::start_client(events, host_address(host), "k", timings);
  ASSERT_TRUE(events.wait_count<Event::Denied>(1));
  EXPECT_EQ(events.all<Event::Denied>()[0]->reason, "Go away.");
  // Many retry delays later: no other attempt, no other event.
  qc::test::pump_until([] { return false; }, static_cast<int>(timings.retry_first.count()) * 10);
  EXPECT_EQ(events.events.size(), 2u);
  EXPECT_EQ(host.count("connection"), 1u);
}

TEST(LinkClient, WhatIsSentBeforeTheWelcomeIsNotDelivered) {
  Peer host({"host", "welcome"});
  ClientEvents events;
  auto client = test::start_client(events, host_address(host), "k");
  client->send_text(R"({"type":"subscribe","thread":"early"})");
  ASSERT_TRUE(events.wait_count<Event::Connected>(1));
  client->send_text(R"({"type":"subscribe","thread":"late"})");
  auto frame = host.take("frame");
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)["text"], R"({"type":"subscribe","thread":"late"})");
  EXPECT_EQ(host.count("frame"), 0u);
}

TEST(LinkClient, AWelcomeOrDeniedAfterTheWelcomeIsAMessage) {
  Peer host({"host", "again"});
  ClientEvents events;
  auto client = test::start_client(events, host_address(host), "k");
  ASSERT_TRUE(events.wait_count<Event::Message>(2));
  const auto messages = events.all<Event::Message>();
  EXPECT_TRUE(std::holds_alternative<ServerWelcome>(messages[0]->message.kind));
  EXPECT_EQ(messages[1]->message, (ServerMessage{ServerDenied{"late"}}));
  EXPECT_EQ(events.count<Event::Denied>(), 0u);
  EXPECT_EQ(events.count<Event::Connected>(), 1u);
}

TEST(LinkClient, RetriesWaitTwiceAsLongEachTimeUpToTheCap) {
  ClientEvents events;
  const auto timings = test::quick_timings();
  auto client = test::start_client(events, refused_address(), "k", timings);
  ASSERT_TRUE(events.wait_count<Event::Connecting>(7));
  const auto connecting = events.times<Event::Connecting>();
  const auto failed = events.times<Event::Failed>();
  const qint64 f = timings.retry_first.count();
  const qint64 waits[] = {f, 2 * f, 4 * f, 8 * f, 2 * timings.retry_cap.count(), 2 * timings.retry_cap.count()};
  for (std::size_t i = 0; i < std::size(waits); ++i) {
    SCOPED_TRACE(i);
    const qint64 waited = connecting[i + 1] - failed[i];
    // Both times are when the events reached this thread, the Failed a moment late at most.
    EXPECT_GE(waited, waits[i] - 20);
    // Not the next step's wait either (a busy machine may add some).
    if (i + 1 < std::size(waits) && waits[i + 1] > waits[i]) {
      EXPECT_LT(waited, waits[i + 1] + 400);
    }
  }
}

TEST(LinkClient, DroppingTheHandleStopsItAtOnceWithoutAnotherEvent) {
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected);
    std::unique_ptr<Peer> host;
    ClientEvents events;
    auto timings = test::quick_timings();
    timings.retry_first = std::chrono::seconds(30);
    std::unique_ptr<RemoteClient> client;
    if (connected) {
      host = std::make_unique<Peer>(std::vector<std::string>{"host", "welcome"});
      client = test::start_client(events, host_address(*host), "k", timings);
      ASSERT_TRUE(events.wait_count<Event::Connected>(1));
    } else {
      client = test::start_client(events, refused_address(), "k", timings);
      ASSERT_TRUE(events.wait_count<Event::Failed>(1));
    }
    const auto seen = events.events.size();
    QElapsedTimer timer;
    timer.start();
    client.reset();
    EXPECT_LT(timer.elapsed(), 200);
    if (host) {
      // The host sees the connection close as soon.
      ASSERT_TRUE(host->take("closed", 5000));
    }
    qc::test::pump_until([] { return false; }, 300);
    EXPECT_EQ(events.events.size(), seen);
  }
}

}  // namespace
}  // namespace qc::remote
