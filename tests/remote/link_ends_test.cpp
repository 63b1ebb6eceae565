// Our client against our server.
#include <gtest/gtest.h>

#include <set>

#include "remote/link_fixture.h"

namespace qc::remote {
namespace {

using test::ClientEvents;
using test::ServerEvents;

constexpr const char* kEndsKey = "k-0123456789";

ClientMessage up_message(int i) { return ClientMessage{ClientSubscribe{std::to_string(i)}}; }
ServerMessage down_message(int i) { return ServerMessage{ServerError{std::to_string(i)}}; }

std::string address_of(const RemoteServer& server) { return "127.0.0.1:" + std::to_string(server.port()); }

TEST(LinkEnds, OrderIsKeptBothWays) {
  ServerEvents host;
  auto server = test::start_server(host, kEndsKey);
  ASSERT_TRUE(server);
  ClientEvents events;
  auto client = test::start_client(events, address_of(*server), kEndsKey);
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Connected>(1));
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Connected>(1));
  const auto id = host.all<RemoteServerEvent::Connected>()[0]->client;
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(host.all<RemoteServerEvent::Connected>()[0]->name, "test-client");
  constexpr int kCount = 3000;
  for (int i = 0; i < kCount; ++i) {
    client->send(up_message(i));
    server->send(id, down_message(i));
  }
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Message>(kCount));
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Message>(kCount));
  const auto up = host.all<RemoteServerEvent::Message>();
  const auto down = events.all<RemoteClientEvent::Message>();
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(up[static_cast<std::size_t>(i)]->message, up_message(i));
    ASSERT_EQ(down[static_cast<std::size_t>(i)]->message, down_message(i));
  }
}

TEST(LinkEnds, DisconnectWritesWhatIsQueuedFirst) {
  ServerEvents host;
  auto server = test::start_server(host, kEndsKey);
  ASSERT_TRUE(server);
  ClientEvents events;
  auto client = test::start_client(events, address_of(*server), kEndsKey);
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Connected>(1));
  const auto id = host.all<RemoteServerEvent::Connected>()[0]->client;
  constexpr int kCount = 500;
  for (int i = 0; i < kCount; ++i) server->send(id, down_message(i));
  server->disconnect(id);
  server->send(id, down_message(kCount));  // after the removal: dropped
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Failed>(1));
  EXPECT_EQ(events.all<RemoteClientEvent::Failed>()[0]->message, "The host closed the connection.");
  ASSERT_EQ(events.count<RemoteClientEvent::Message>(), static_cast<std::size_t>(kCount));
  // Every message came before the end.
  EXPECT_TRUE(std::holds_alternative<RemoteClientEvent::Failed>(events.events.back().value));
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Disconnected>(1));
  EXPECT_EQ(host.all<RemoteServerEvent::Disconnected>()[0]->client, id);
}

TEST(LinkEnds, ARestartWithTwoClientsFreesThePortAtOnce) {
  ServerEvents host;
  auto server = test::start_server(host, kEndsKey);
  ASSERT_TRUE(server);
  const auto port = server->port();
  ClientEvents a, b;
  auto first = test::start_client(a, address_of(*server), kEndsKey);
  auto second = test::start_client(b, address_of(*server), kEndsKey);
  ASSERT_TRUE(a.wait_count<RemoteClientEvent::Connected>(1));
  ASSERT_TRUE(b.wait_count<RemoteClientEvent::Connected>(1));
  server.reset();
  ServerEvents again;
  auto restarted = test::start_server(again, kEndsKey, test::quick_timings(), {}, port);
  ASSERT_TRUE(restarted);
  EXPECT_EQ(restarted->port(), port);
  // Both saw the close frame and came back to the new server, whose ids start at 1 again.
  ASSERT_TRUE(a.wait_count<RemoteClientEvent::Connected>(2));
  ASSERT_TRUE(b.wait_count<RemoteClientEvent::Connected>(2));
  EXPECT_EQ(a.all<RemoteClientEvent::Failed>()[0]->message, "The host closed the connection.");
  EXPECT_EQ(b.all<RemoteClientEvent::Failed>()[0]->message, "The host closed the connection.");
  ASSERT_TRUE(again.wait_count<RemoteServerEvent::Connected>(2));
  std::set<std::uint64_t> ids;
  for (const auto* c : again.all<RemoteServerEvent::Connected>()) ids.insert(c->client);
  EXPECT_EQ(ids, (std::set<std::uint64_t>{1, 2}));
}

TEST(LinkEnds, AClientThatStopsReadingIsDroppedPastItsBound) {
  ServerEvents host;
  LinkLimits limits;
  limits.max_queued = 1u << 20;
  limits.socket_backlog = 64u << 10;
  auto server = test::start_server(host, kEndsKey, test::quick_timings(), limits);
  ASSERT_TRUE(server);
  // A websocket peer that says hello and then never reads again.
  test::Peer peer({"stranger", std::to_string(server->port()), kEndsKey, "right"});
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Connected>(1));
  const auto id = host.all<RemoteServerEvent::Connected>()[0]->client;
  const std::string big = R"({"type":"subscribe","thread":")" + std::string(60000, 'x') + R"("})";
  for (int i = 0; i < 2000 && host.count<RemoteServerEvent::Disconnected>() == 0; ++i) {
    server->send_text(id, big);
    EXPECT_LE(server->peer(id).queued_bytes(), limits.max_queued);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Disconnected>(1));
}

}  // namespace
}  // namespace qc::remote
