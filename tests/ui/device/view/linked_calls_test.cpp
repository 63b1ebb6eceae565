// A linked machine's device calls as a view makes them: each sent as the device call it names
// (an action in its wire form), each answer read as the view's record or worded as the view
// shows it, and the stream's endpoint the host's link port only while the host has welcomed the
// link. The host is played by the test, answering each call as it is sent.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "json/json.h"
#include "ui/device/view/linked_device_calls.h"

namespace qc::ui {
namespace {

struct ScriptedHost {
  std::mutex mu;
  std::vector<remote::ClientDevice> sent;
  remote::DeviceReply answer = json::Value();
  std::shared_ptr<remote::RemoteDeviceLink> link;

  ScriptedHost() {
    link = std::make_shared<remote::RemoteDeviceLink>("Studio", [this](remote::ClientMessage m) {
      auto* d = std::get_if<remote::ClientMessage::Device>(&m.kind);
      if (!d) return;
      remote::DeviceReply reply = json::Value();
      {
        std::lock_guard lock(mu);
        sent.push_back(*d);
        reply = answer;
      }
      link->deliver_reply(d->request, std::move(reply));
    });
    link->set_hub_access({"studio.lan:47823", "the-key"});
    link->set_welcomed(true);
  }
};

std::string outcome(const Result<device::Detail>& r) { return r ? "detail" : r.error().text(); }
std::string outcome(const Result<std::string>& r) { return r ? "bytes " + *r : r.error().text(); }
std::string outcome(const Result<std::vector<device::AxElement>>& r) {
  return r ? "elements " + std::to_string(r->size()) : r.error().text();
}

TEST(LinkedDeviceCalls, EachCallIsSentAsItsDeviceCallAndItsAnswerReadOrWorded) {
  device::Detail detail;
  detail.settings.dark = true;
  device::AxElement button;
  button.label = "OK";
  button.width = 0.2f;
  button.height = 0.1f;
  const json::Value one_element = device::serialize_list({button});
  using Call = std::function<std::string(LinkedDeviceCalls&)>;
  const Call read_detail = [](LinkedDeviceCalls& c) { return outcome(c.detail("SIM-1")); };
  const Call shot = [](LinkedDeviceCalls& c) { return outcome(c.screenshot("SIM-1")); };
  const Call tree = [](LinkedDeviceCalls& c) { return outcome(c.accessibility("SIM-1")); };
  const Call dark = [](LinkedDeviceCalls& c) {
    return outcome(c.action("SIM-1", device::Action{device::action::SetAppearance{true}}));
  };
  const Call clear = [](LinkedDeviceCalls& c) {
    return outcome(c.action("SIM-1", device::Action{device::action::ClearLocation{}}));
  };
  const std::string unreadable = "Unreadable answer from Studio: ";
  struct Case {
    const char* name;
    Call call;
    remote::DeviceReply answer;
    std::string expected;  // a prefix of the outcome
    remote::DeviceCall sent;
  } cases[] = {
      {"detail", read_detail, detail.serialize(), "detail", {remote::DeviceCall::Detail{"SIM-1"}}},
      {"detail unreadable", read_detail, json::Value::parse(R"({"settings":7})"), unreadable,
       {remote::DeviceCall::Detail{"SIM-1"}}},
      {"host's error as it is", read_detail, Failure("Device SIM-1 was not found on host local."),
       "Device SIM-1 was not found on host local.", {remote::DeviceCall::Detail{"SIM-1"}}},
      {"action with data", dark, detail.serialize(), "detail",
       {remote::DeviceCall::Action{"SIM-1", {"set_appearance", json::Value(true)}}}},
      {"action without data", clear, detail.serialize(), "detail",
       {remote::DeviceCall::Action{"SIM-1", {"clear_location", json::Value()}}}},
      {"screenshot", shot, json::Value("aGk="), "bytes hi", {remote::DeviceCall::Screenshot{"SIM-1"}}},
      {"screenshot not a text", shot, json::Value(5), unreadable, {remote::DeviceCall::Screenshot{"SIM-1"}}},
      {"screenshot not base64", shot, json::Value("a*b="), "The screenshot is not valid base64.",
       {remote::DeviceCall::Screenshot{"SIM-1"}}},
      {"accessibility", tree, one_element, "elements 1", {remote::DeviceCall::Accessibility{"SIM-1"}}},
      {"accessibility not a list", tree, json::Value("x"), unreadable,
       {remote::DeviceCall::Accessibility{"SIM-1"}}},
  };
  // What the host reads back is the action the view ran.
  for (const device::Action& a : {device::Action{device::action::SetAppearance{true}},
                                  device::Action{device::action::ClearLocation{}},
                                  device::Action{device::action::SetLocation{52.5, 13.4}},
                                  device::Action{device::action::SendPush{"com.app", "hi"}}}) {
    const remote::DeviceAction wire = link_action(a);
    json::Value back = wire.data.is_null() ? json::Value(wire.name) : json::Value::object();
    if (!wire.data.is_null()) back[wire.name] = wire.data;
    auto read = device::Action::deserialize(back);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, a) << wire.name;
  }
  for (auto& c : cases) {
    ScriptedHost host;
    host.answer = c.answer;
    LinkedDeviceCalls calls(host.link, "Studio");
    const std::string got = c.call(calls);
    EXPECT_TRUE(got.starts_with(c.expected)) << c.name << ": " << got;
    ASSERT_EQ(host.sent.size(), 1u) << c.name;
    EXPECT_EQ(host.sent[0].call, c.sent) << c.name;
    EXPECT_EQ(host.sent[0].request, 1u) << c.name;
  }
}

TEST(LinkedDeviceCalls, TheStreamReachesTheHostsLinkPortOnlyWhileTheLinkIsWelcomed) {
  ScriptedHost host;
  LinkedDeviceCalls calls(host.link, "Studio");
  const auto endpoint = calls.stream_endpoint();
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(endpoint->host, "studio.lan:47823");
  EXPECT_EQ(endpoint->path_prefix, "/device-hub");
  EXPECT_EQ(endpoint->token, std::optional<std::string>("the-key"));

  host.link->set_welcomed(false);
  EXPECT_FALSE(calls.stream_endpoint());
  EXPECT_EQ(calls.no_endpoint_text(), std::optional<std::string>("Studio isn't connected."));
  // Nothing is asked of a host that is away: the call fails at once.
  EXPECT_EQ(outcome(calls.detail("SIM-1")), host.link->no_answer_text());
  EXPECT_TRUE(host.sent.empty());
  host.link->set_welcomed(true);
  EXPECT_TRUE(calls.stream_endpoint());
}

}  // namespace
}  // namespace qc::ui
