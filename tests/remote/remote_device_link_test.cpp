// Device calls over a link: the host is played by the test, answering the messages the link sent.
#include "remote/remote_device_link.h"

#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <QtCore/QThread>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "jobs/jobs.h"
#include "support/event_pump.h"

namespace qc::remote {
namespace {

using namespace std::chrono_literals;

// The link's outgoing queue: the messages in the order sent.
struct Outgoing {
  std::mutex mu;
  std::condition_variable sent;
  std::vector<ClientMessage> messages;

  RemoteDeviceLink::Outgoing sender() {
    return [this](ClientMessage m) {
      std::lock_guard lock(mu);
      messages.push_back(std::move(m));
      sent.notify_all();
    };
  }
  bool wait_for(std::size_t count) {
    std::unique_lock lock(mu);
    return sent.wait_for(lock, 20s, [&] { return messages.size() >= count; });
  }
  // The device message sent `i`th.
  ClientDevice device(std::size_t i) {
    std::lock_guard lock(mu);
    const auto* d = std::get_if<ClientMessage::Device>(&messages.at(i).kind);
    EXPECT_TRUE(d) << "not a device message";
    return d ? *d : ClientDevice{};
  }
};

const char* const kNoAnswer = "Mac mini didn't answer. Its Quorline Rido may be too old for devices, or the connection dropped.";

std::string text_of(const DeviceReply& reply) {
  return reply ? "ok " + json::write_compact(*reply) : "error " + reply.error().text();
}

ServerDeviceReply reply(std::uint64_t request, std::optional<json::Value> ok, std::optional<std::string> error = {}) {
  return ServerDeviceReply{request, std::move(ok), std::move(error)};
}

const DeviceCall kScreenshot{DeviceCall::Screenshot{"iphone-15"}};

TEST(RemoteDeviceLink, EachCallGoesOutTypedAndItsReplyComesBack) {
  struct Case {
    const char* name;
    DeviceCall call;
    ServerDeviceReply answer;  // its request number is the call's
    const char* result;
  };
  const Case cases[] = {
      {"a list, answered with a value", DeviceCall{DeviceCall::List{}},
       reply(0, json::Value::parse(R"({"devices":[1,2]})")), R"(ok {"devices":[1,2]})"},
      {"an open, answered with neither ok nor error", DeviceCall{DeviceCall::Open{"t1", "pixel", true}},
       reply(0, std::nullopt), "ok null"},
      {"a close of every device, answered with an error", DeviceCall{DeviceCall::Close{"t1", std::nullopt, false}},
       reply(0, json::Value(true), "Simulator \"x\" isn't booted."), "error Simulator \"x\" isn't booted."},
      {"an action with data", DeviceCall{DeviceCall::Action{"pixel", DeviceAction{"tap", json::Value::parse(R"({"x":1})")}}},
       reply(0, json::Value::parse(R"({"ok":true})")), R"(ok {"ok":true})"},
      {"a configure of one flag", DeviceCall{DeviceCall::Configure{true, std::nullopt, std::nullopt}},
       reply(0, json::Value()), "ok null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outgoing out;
    RemoteDeviceLink link("Mac mini", out.sender());
    link.set_welcomed(true);
    link.watch();
    auto call = std::async(std::launch::async, [&] { return link.call(c.call); });
    ASSERT_TRUE(out.wait_for(2));
    EXPECT_EQ(out.device(0), (ClientDevice{0, DeviceCall{DeviceCall::Watch{}}}));
    EXPECT_EQ(out.device(1), (ClientDevice{1, c.call})) << "the first call is 1: 0 is the watch's";
    ServerDeviceReply answer = c.answer;
    answer.request = 1;
    link.deliver_reply(answer);
    EXPECT_EQ(text_of(call.get()), c.result);
    EXPECT_EQ(link.waiting(), 0u);
  }
}

TEST(RemoteDeviceLink, CallsAtOnceGetTheirOwnNumbersAndRepliesInAnyOrder) {
  Outgoing out;
  RemoteDeviceLink link("Mac mini", out.sender());
  link.set_welcomed(true);
  auto first = std::async(std::launch::async, [&] { return link.call(DeviceCall{DeviceCall::Detail{"a"}}); });
  auto second = std::async(std::launch::async, [&] { return link.call(DeviceCall{DeviceCall::Detail{"b"}}); });
  ASSERT_TRUE(out.wait_for(2));
  std::vector<std::uint64_t> numbers = {out.device(0).request, out.device(1).request};
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2}));
  // The reply to a number nobody waits for changes nothing.
  link.deliver_reply(reply(7, json::Value("stray")));
  EXPECT_EQ(link.waiting(), 2u);
  // The host answers the second first; each call gets the answer about its own device.
  for (std::size_t i : {1u, 0u}) {
    const ClientDevice d = out.device(i);
    link.deliver_reply(reply(d.request, json::Value(std::get<DeviceCall::Detail>(d.call.kind).device)));
  }
  EXPECT_EQ(text_of(first.get()), R"(ok "a")");
  EXPECT_EQ(text_of(second.get()), R"(ok "b")");
}

TEST(RemoteDeviceLink, CallsFailAtOnceWithoutAWelcomedLink) {
  struct Case {
    const char* name;
    std::function<void(RemoteDeviceLink&)> before;
  };
  const Case cases[] = {
      {"never welcomed", [](RemoteDeviceLink&) {}},
      {"the link failed after its welcome",
       [](RemoteDeviceLink& l) {
         l.set_welcomed(true);
         l.set_welcomed(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outgoing out;
    RemoteDeviceLink link("Mac mini", out.sender());  // 240 s: only a fault would wait for it
    c.before(link);
    EXPECT_EQ(text_of(link.call(kScreenshot)), std::string("error ") + kNoAnswer);
    EXPECT_TRUE(out.messages.empty()) << "its message would be discarded at the next welcome";
  }
}

TEST(RemoteDeviceLink, ADroppedLinkFailsWaitingCallsAtOnceAndTheNextWelcomeServesNewOnes) {
  Outgoing out;
  RemoteDeviceLink link("Mac mini", out.sender());
  link.set_welcomed(true);
  auto a = std::async(std::launch::async, [&] { return link.call(kScreenshot); });
  auto b = std::async(std::launch::async, [&] { return link.call(kScreenshot); });
  ASSERT_TRUE(out.wait_for(2));
  link.set_welcomed(false);
  EXPECT_EQ(text_of(a.get()), std::string("error ") + kNoAnswer);
  EXPECT_EQ(text_of(b.get()), std::string("error ") + kNoAnswer);
  // A reply the host sent before the drop finds nobody.
  link.deliver_reply(reply(1, json::Value(true)));

  link.set_welcomed(true);
  auto c = std::async(std::launch::async, [&] { return link.call(kScreenshot); });
  ASSERT_TRUE(out.wait_for(3));
  EXPECT_EQ(out.device(2).request, 3u) << "numbers only grow for the life of the link";
  link.deliver_reply(reply(3, json::Value("png")));
  EXPECT_EQ(text_of(c.get()), R"(ok "png")");
}

TEST(RemoteDeviceLink, ALateReplyIsDroppedAfterTheCallTimedOut) {
  Outgoing out;
  RemoteDeviceLink link("Mac mini", out.sender(), 50ms);
  link.set_welcomed(true);
  EXPECT_EQ(text_of(link.call(kScreenshot)), std::string("error ") + kNoAnswer);
  EXPECT_EQ(link.waiting(), 0u);
  link.deliver_reply(reply(1, json::Value(1)));
  EXPECT_EQ(link.waiting(), 0u);
}

TEST(RemoteDeviceLink, ABackgroundCallWaitsOffTheUiThreadWhichDeliversItsReply) {
  qc::test::ensure_app();
  jobs::Jobs jobs;
  QObject receiver;
  Outgoing out;
  auto link = std::make_shared<RemoteDeviceLink>("Mac mini", out.sender());
  link->set_welcomed(true);
  std::optional<std::string> got;
  QThread* done_on = nullptr;
  RemoteDeviceLink::call_in_background(jobs, link, &receiver, kScreenshot, [&](DeviceReply r) {
    got = text_of(r);
    done_on = QThread::currentThread();
  });
  // The UI thread goes on: it is the one that hands the reply over.
  ASSERT_TRUE(qc::test::pump_until([&] { return link->waiting() == 1; }, 20000));
  link->deliver_reply(reply(1, json::Value("png")));
  ASSERT_TRUE(qc::test::pump_until([&] { return got.has_value(); }, 20000));
  EXPECT_EQ(*got, R"(ok "png")");
  EXPECT_EQ(done_on, receiver.thread());
  jobs.wait_idle();
}

}  // namespace
}  // namespace qc::remote
