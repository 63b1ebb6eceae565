#include "device/mod/device_records.h"

#include <gtest/gtest.h>

#include "device/mod/parse_json.h"
#include "json/json.h"

namespace qc::device {
namespace {

using testing::parse;

template <class T>
std::string compact(const T& record) {
  std::string out;
  record.serialize(out);
  return out;
}

DeviceSummary pixel() {
  return {.host_id = "local", .id = "emulator-5554", .platform = Platform::Android, .name = "Pixel 8",
          .version = "14", .booted = true, .physical = false};
}

HostSummary own_summary() {
  HostSummary h;
  h.platforms = {{Platform::Ios, false, "iOS Simulators need macOS with Xcode."}, {Platform::Android, true, {}}};
  h.hub = {"0.15.3", {"0.15.3", "0.15.2"}, "0.15.3"};
  h.agent = {"0.21.36", {}, {}};
  h.hub_installed = true;
  return h;
}

State full_state() {
  State s;
  s.enabled = true;
  s.agent_access = true;
  s.host_status = HostStatus::Ready;
  s.host_detail = "listing failed: \"x\"\nsecond";
  s.hosts = {own_summary()};
  s.devices = {pixel()};
  s.sessions = {{"t1", "local", "emulator-5554", Platform::Android, "2026-12-28T19:00:00.250+01:00"}};
  s.booting = {{pixel(), "t2"}};
  s.revision = 18446744073709551615ull;
  return s;
}

TEST(DeviceRecords, WritesInDeclarationOrderWithTheNullAndOmissionRules) {
  struct Case {
    std::string written;
    std::string expected;
  };
  const Case cases[] = {
      {compact(PlatformAvailability{Platform::Ios, true, {}}), R"({"platform":"ios","available":true})"},
      {compact(PlatformAvailability{Platform::Android, false, "no SDK"}),
       R"({"platform":"android","available":false,"reason":"no SDK"})"},
      {compact(ToolVersion{"1", {"1", "0"}, {}}), R"({"requiredVersion":"1","installedVersions":["1","0"],"runningVersion":null})"},
      {compact(pixel()),
       R"({"hostId":"local","id":"emulator-5554","platform":"android","name":"Pixel 8","version":"14","booted":true,"physical":false})"},
      {compact(DeviceSession{"t", "local", "d", Platform::Ios, "2026-01-01T00:00:00+00:00"}),
       R"({"threadId":"t","hostId":"local","deviceId":"d","platform":"ios","openedAt":"2026-01-01T00:00:00+00:00"})"},
      {compact(State{}),
       R"({"enabled":false,"agent_access":false,"onboarding_completed":false,"host_status":"disabled","host_detail":null,"hosts":[],"devices":[],"sessions":[],"booting":[],"revision":0})"},
      {json::write_compact(BootingEntry{pixel(), "t2"}.serialize()), "[" + compact(pixel()) + ",\"t2\"]"},
      {compact(own_summary()),
       R"({"id":"local","kind":"local","label":"This machine","platforms":[{"platform":"ios","available":false,)"
       R"("reason":"iOS Simulators need macOS with Xcode."},{"platform":"android","available":true}],"hub":)"
       R"({"requiredVersion":"0.15.3","installedVersions":["0.15.3","0.15.2"],"runningVersion":"0.15.3"},)"
       R"("agent":{"requiredVersion":"0.21.36","installedVersions":[],"runningVersion":null},"hubInstalled":true,)"
       R"("agentDeviceInstalled":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
  // The in-memory value written out reads exactly like the compact text.
  EXPECT_EQ(json::write_compact(full_state().serialize()), compact(full_state()));
}

TEST(DeviceRecords, EveryRecordReadsBackEqual) {
  const State state = full_state();
  auto back = State::deserialize(parse(compact(state)));
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, state);
  EXPECT_EQ(compact(*back), compact(state));
  auto summary = HostSummary::deserialize(parse(compact(own_summary())));
  ASSERT_TRUE(summary);
  EXPECT_EQ(*summary, own_summary());
  auto none = State::deserialize(parse(compact(State{})));
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->host_detail.has_value());
}

TEST(DeviceRecords, ReadsWithDefaultsArrayFormsAndUnknownKeys) {
  auto empty = State::deserialize(parse("{}"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, State{});
  auto enabled = State::deserialize(parse(R"({"enabled":true,"later":{"a":[1,{"b":null}]}})"));
  ASSERT_TRUE(enabled);
  State expected;
  expected.enabled = true;
  EXPECT_EQ(*enabled, expected);
  auto short_array = State::deserialize(parse(R"([true,false,true,"ready"])"));
  ASSERT_TRUE(short_array) << short_array.error().text();
  EXPECT_EQ(short_array->host_status, HostStatus::Ready);
  EXPECT_TRUE(short_array->onboarding_completed);
  auto as_array = DeviceSummary::deserialize(parse(R"(["local","e","android","P","14",true,false])"));
  ASSERT_TRUE(as_array);
  EXPECT_EQ(*as_array, (DeviceSummary{"local", "e", Platform::Android, "P", "14", true, false}));
  auto no_running = ToolVersion::deserialize(parse(R"({"requiredVersion":"1","installedVersions":[]})"));
  ASSERT_TRUE(no_running);
  EXPECT_FALSE(no_running->running_version);
  auto tagged = State::deserialize(parse(R"({"host_status":{"failed":null}})"));
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->host_status, HostStatus::Failed);
}

TEST(DeviceRecords, EveryReadErrorNamesItsCause) {
  const std::string device = compact(pixel());
  struct Case {
    const char* what;
    std::string text;
    std::string error;
    bool state = true;  // else a DeviceSummary
  };
  const Case cases[] = {
      {"no physical", R"({"hostId":"local","id":"e","platform":"ios","name":"n","version":"1","booted":true})",
       "missing field `physical`", false},
      {"platform case", R"({"hostId":"l","id":"e","platform":"Android","name":"n","version":"1","booted":true,"physical":false})",
       "unknown variant `Android`, expected one of `ios`, `android`", false},
      {"short array", R"(["local","e","android","P","14",true])", "invalid length 6, expected struct DeviceSummary with 7 elements", false},
      {"not a record", "\"x\"", "invalid type: string \"x\", expected struct DeviceSummary", false},
      {"host status", R"({"host_status":"running"})",
       "unknown variant `running`, expected one of `disabled`, `idle`, `installing`, `starting`, `ready`, `failed`"},
      {"negative revision", R"({"revision":-1})", "invalid value: integer `-1`, expected u64"},
      {"fractional revision", R"({"revision":1.5})", "invalid type: floating point `1.5`, expected u64"},
      {"string revision", R"({"revision":"1"})", "invalid type: string \"1\", expected u64"},
      {"null boolean", R"({"enabled":null})", "invalid type: unit value, expected a boolean"},
      {"state kind", "3", "invalid type: integer `3`, expected struct State"},
      {"booting one", R"({"booting":[[)" + device + "]]}", "invalid length 1, expected a tuple of size 2"},
      {"booting three", R"({"booting":[[)" + device + R"(,"t","u"]]})", "invalid length 3, expected a tuple of size 2"},
      {"hosts element", R"({"hosts":[{"id":"local"}]})", "missing field `kind`"},
      {"agent installed",
       R"({"hosts":[{"id":"l","kind":"l","label":"l","platforms":[],"hub":{"requiredVersion":"1","installedVersions":[]},"agent":{"requiredVersion":"1","installedVersions":[]},"hubInstalled":true}]})",
       "missing field `agentDeviceInstalled`"},
      {"sessions kind", R"({"sessions":{}})", "invalid type: map, expected a sequence"},
  };
  for (const auto& c : cases) {
    const json::Value value = parse(c.text);
    const std::string error = c.state ? State::deserialize(value).error().text()
                                      : DeviceSummary::deserialize(value).error().text();
    EXPECT_EQ(error, c.error) << c.what;
  }
  // A key given twice is refused by the parse, naming the key.
  auto twice = json::read(R"({"enabled":true,"enabled":true})");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error.message, "duplicate field `enabled`");
}

TEST(DeviceRecords, OpenedAtTimes) {
  struct Case {
    std::int64_t seconds;
    std::uint32_t nanos;
    int offset;
    const char* expected;
  };
  const Case cases[] = {
      {1'798'484'400, 0, 0, "2026-12-28T19:00:00+00:00"},
      {1'798'484'400, 0, 3600, "2026-12-28T20:00:00+01:00"},
      {1'798'484'400, 250'000'000, -5 * 3600 - 1800, "2026-12-28T13:30:00.250-05:30"},
      {1'798'484'400, 1'000, 0, "2026-12-28T19:00:00.000001+00:00"},
      {1'798'484'400, 7, 0, "2026-12-28T19:00:00.000000007+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(rfc3339_local(c.seconds, c.nanos, c.offset), c.expected);
  const std::string now = rfc3339_now();
  EXPECT_TRUE(now.ends_with(":00") || now.ends_with(":30") || now.ends_with(":45")) << now;
  EXPECT_EQ(now.find('Z'), std::string::npos);
}

}  // namespace
}  // namespace qc::device
