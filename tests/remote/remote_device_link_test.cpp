// Device calls over a link: the host is played by the test, answering the recorded requests.
#include "remote/remote_device_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace qc::remote {
namespace {

using namespace std::chrono_literals;

// The link's outgoing queue: each device message's request number, in the order sent.
struct Outgoing {
  std::mutex mu;
  std::condition_variable sent;
  std::vector<std::uint64_t> requests;

  std::function<void(std::uint64_t)> sender() {
    return [this](std::uint64_t request) {
      std::lock_guard lock(mu);
      requests.push_back(request);
      sent.notify_all();
    };
  }
  bool wait_for(std::size_t count) {
    std::unique_lock lock(mu);
    return sent.wait_for(lock, 20s, [&] { return requests.size() >= count; });
  }
};

const char* const kNoAnswer = "Mac mini didn't answer. Its Quorline Rido may be too old for devices, or the connection dropped.";

std::string text_of(const DeviceReply& reply) {
  return reply ? "ok " + json::write_compact(*reply) : "error " + reply.error().text();
}

TEST(RemoteDeviceLink, RepliesFindTheirCalls) {
  struct Case {
    const char* name;
    std::function<DeviceReply()> host_reply;
    const char* result;
  };
  const Case cases[] = {
      {"a value", [] { return DeviceReply(json::Value::parse(R"({"devices":[1,2]})")); }, R"(ok {"devices":[1,2]})"},
      {"neither ok nor error", [] { return DeviceReply(json::Value()); }, "ok null"},
      {"an error text, unchanged", [] { return DeviceReply(Failure("Simulator \"x\" isn't booted.")); },
       "error Simulator \"x\" isn't booted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteDeviceLink link("Mac mini");
    link.set_welcomed(true);
    Outgoing out;
    auto call = std::async(std::launch::async, [&] { return link.call(out.sender()); });
    ASSERT_TRUE(out.wait_for(1));
    EXPECT_EQ(out.requests[0], 1u) << "0 is the watch's";
    link.deliver_reply(out.requests[0], c.host_reply());
    EXPECT_EQ(text_of(call.get()), c.result);
    EXPECT_EQ(link.waiting(), 0u);
  }
}

TEST(RemoteDeviceLink, CallsAtOnceGetTheirOwnNumbersAndRepliesInAnyOrder) {
  RemoteDeviceLink link("Mac mini");
  link.set_welcomed(true);
  Outgoing out;
  auto first = std::async(std::launch::async, [&] { return link.call(out.sender()); });
  auto second = std::async(std::launch::async, [&] { return link.call(out.sender()); });
  ASSERT_TRUE(out.wait_for(2));
  std::vector<std::uint64_t> numbers = out.requests;
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2}));
  // The reply to a number nobody waits for changes nothing.
  link.deliver_reply(7, DeviceReply(json::Value("stray")));
  EXPECT_EQ(link.waiting(), 2u);
  link.deliver_reply(2, DeviceReply(json::Value("two")));
  link.deliver_reply(1, DeviceReply(json::Value("one")));
  const std::string a = text_of(first.get()), b = text_of(second.get());
  EXPECT_TRUE((a == R"(ok "one")" && b == R"(ok "two")") || (a == R"(ok "two")" && b == R"(ok "one")")) << a << b;
  // Each call got the reply to its own number.
  EXPECT_EQ(a, out.requests[0] == 1 ? R"(ok "one")" : R"(ok "two")");
}

TEST(RemoteDeviceLink, CallsFailAtOnceWithoutAWelcomedLink) {
  struct Case {
    const char* name;
    std::function<void(RemoteDeviceLink&)> before;
  };
  const Case cases[] = {
      {"never welcomed", [](RemoteDeviceLink&) {}},
      {"the link failed after its welcome", [](RemoteDeviceLink& l) {
         l.set_welcomed(true);
         l.set_welcomed(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteDeviceLink link("Mac mini");  // 240 s: only a fault would wait for it
    c.before(link);
    Outgoing out;
    EXPECT_EQ(text_of(link.call(out.sender())), std::string("error ") + kNoAnswer);
    EXPECT_TRUE(out.requests.empty()) << "its message would be discarded at the next welcome";
  }
}

TEST(RemoteDeviceLink, ADroppedLinkFailsWaitingCallsAtOnceAndTheNextWelcomeServesNewOnes) {
  RemoteDeviceLink link("Mac mini");
  link.set_welcomed(true);
  Outgoing out;
  auto a = std::async(std::launch::async, [&] { return link.call(out.sender()); });
  auto b = std::async(std::launch::async, [&] { return link.call(out.sender()); });
  ASSERT_TRUE(out.wait_for(2));
  link.set_welcomed(false);
  EXPECT_EQ(text_of(a.get()), std::string("error ") + kNoAnswer);
  EXPECT_EQ(text_of(b.get()), std::string("error ") + kNoAnswer);
  // A reply the host sent before the drop finds nobody.
  link.deliver_reply(1, DeviceReply(json::Value(true)));

  link.set_welcomed(true);
  auto c = std::async(std::launch::async, [&] { return link.call(out.sender()); });
  ASSERT_TRUE(out.wait_for(3));
  EXPECT_EQ(out.requests[2], 3u) << "numbers only grow for the life of the link";
  link.deliver_reply(3, DeviceReply(json::Value(true)));
  EXPECT_EQ(text_of(c.get()), "ok true");
}

TEST(RemoteDeviceLink, ALateReplyIsDroppedAfterTheCallTimedOut) {
  RemoteDeviceLink link("Mac mini", 50ms);
  link.set_welcomed(true);
  Outgoing out;
  EXPECT_EQ(text_of(link.call(out.sender())), std::string("error ") + kNoAnswer);
  EXPECT_EQ(link.waiting(), 0u);
  link.deliver_reply(1, DeviceReply(json::Value(1)));
  EXPECT_EQ(link.waiting(), 0u);
}

}  // namespace
}  // namespace qc::remote
