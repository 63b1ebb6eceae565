// Our client against our server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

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

// A connected TCP socket of this process, as the system holds it.
struct OpenSocket {
  int fd = -1;
  int local_port = 0;
  int peer_port = 0;
};

std::vector<OpenSocket> connected_sockets() {
  std::vector<OpenSocket> out;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    const int fd = std::atoi(e->d_name);
    if (fd <= 2 || fd == ::dirfd(dir)) continue;
    sockaddr_in local{}, peer{};
    socklen_t n = sizeof local, m = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n) != 0 || local.sin_family != AF_INET) continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &m) != 0) continue;
    out.push_back({fd, ntohs(local.sin_port), ntohs(peer.sin_port)});
  }
  ::closedir(dir);
  return out;
}

int socket_option(int fd, int level, int name) {
  int value = -1;
  socklen_t n = sizeof value;
  if (::getsockopt(fd, level, name, &value, &n) != 0) return -1;
  return value;
}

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

TEST(LinkEnds, BothEndsProbeAnIdleConnectionSoAVanishedPeerEnds) {
  ServerEvents host;
  // The link's own keepalive, not the tests' short waits.
  auto server = test::start_server(host, kEndsKey, test::quick_timings());
  ASSERT_TRUE(server);
  ClientEvents events;
  auto client = test::start_client(events, address_of(*server), kEndsKey);
  ASSERT_TRUE(events.wait_count<RemoteClientEvent::Connected>(1));
  ASSERT_TRUE(host.wait_count<RemoteServerEvent::Connected>(1));
  const int port = server->port();
  int accepted = -1, connecting = -1;
  for (const OpenSocket& s : connected_sockets()) {
    if (s.local_port == port) accepted = s.fd;
    if (s.peer_port == port) connecting = s.fd;
  }
  ASSERT_NE(accepted, -1) << "the server's accepted socket";
  ASSERT_NE(connecting, -1) << "the client's socket";
  for (const int fd : {accepted, connecting}) {
    SCOPED_TRACE(fd == accepted ? "server" : "client");
    EXPECT_EQ(socket_option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_KEEPIDLE), 30);
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_KEEPINTVL), 10);
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_KEEPCNT), 3);
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_NODELAY), 1);
  }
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
