#include <gtest/gtest.h>

#include "remote/device_proxy/proxy_head.h"
#include "remote/link_address.h"
#include "remote/link_key.h"

namespace qc::remote {
namespace {

TEST(LinkAddress, TheDefaultPortIsAddedUnlessTheTextEndsInOne) {
  struct Case {
    const char* typed;
    const char* address;
  };
  const Case cases[] = {
      {"192.168.1.20", "192.168.1.20:47823"},
      {"192.168.1.20:5000", "192.168.1.20:5000"},
      {"host:+80", "host:+80"},
      {"host:99999", "host:99999:47823"},
      {"host:", "host::47823"},
      {"host:abc", "host:abc:47823"},
      {"host:+", "host:+:47823"},
      {"host:-1", "host:-1:47823"},
      {"host:00080", "host:00080"},
      {"host:65535", "host:65535"},
      {"host:65536", "host:65536:47823"},
      {":80", ":80:47823"},
      {"[fe80::1]:47823", "[fe80::1]:47823"},
      {"fe80::1", "fe80::1:47823"},
      {"  box.local:9000 \n", "box.local:9000"},
      {"\tbox.local ", "box.local:47823"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_link_address(c.typed), c.address) << c.typed;
}

TEST(LinkAddress, APairingCodeIsTheAddressAndTheKey) {
  struct Case {
    const char* code;
    const char* address;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"quorline://10.0.0.5:47823/k3y", "10.0.0.5:47823", "k3y"},
      {"ws://10.0.0.5", "10.0.0.5", std::nullopt},
      {"10.0.0.5/ ", "10.0.0.5", std::nullopt},
      {"10.0.0.5/  key with space  ", "10.0.0.5", "key with space"},
      {"ws://ws://h/k", "h", "k"},
      {"quorline://ws://h/k", "ws:", "/h/k"},
      {"  h:1/a/b", "h:1", "a/b"},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto p = parse_pairing_input(c.code);
    EXPECT_EQ(p.address, c.address) << c.code;
    EXPECT_EQ(p.key, c.key) << c.code;
  }
}

TEST(LinkKey, KeysAreEqualOnlyWhenEveryByteIs) {
  EXPECT_TRUE(same_link_key("abc", "abc"));
  EXPECT_TRUE(same_link_key("", ""));
  EXPECT_FALSE(same_link_key("abc", "abd"));
  EXPECT_FALSE(same_link_key("abc", "ab"));
  EXPECT_FALSE(same_link_key("abc", "xbc"));
  EXPECT_FALSE(same_link_key(std::string("a\0c", 3), "abc"));
}

TEST(DeviceSniff, OnlyATargetUnderDeviceHubIsADeviceRequest) {
  using device_proxy::Sniff;
  struct Case {
    std::string peeked;
    Sniff expect;
  };
  const Case cases[] = {
      {"GET /device-hub/x HTTP/1.1\r\n", Sniff::device},
      {"GET /device-hub/ HTTP/1.1\r\nHost: h\r\n", Sniff::device},
      {"GET /device-hub HTTP/1.1\r\n", Sniff::websocket},
      {"GET / HTTP/1.1\r\n", Sniff::websocket},
      {"GET /device-hubx/ HTTP/1.1\r\n", Sniff::websocket},
      {"GET\r\n", Sniff::websocket},
      {"\r\n", Sniff::websocket},
      {"GET /device-hub/x HTTP/1.1", Sniff::need_more},
      {"", Sniff::need_more},
      {std::string(511, 'x'), Sniff::need_more},
      {std::string(512, 'x'), Sniff::websocket},
  };
  for (const auto& c : cases) EXPECT_EQ(device_proxy::is_device_hub_request(c.peeked), c.expect) << c.peeked;
}

TEST(DeviceSniff, TheBearerTokenIsReadFromTheOneAuthorizationHeader) {
  struct Case {
    const char* head;
    std::optional<std::string> token;
  };
  const Case cases[] = {
      {"GET /device-hub/x HTTP/1.1\r\nAuthorization: Bearer k\r\n\r\n", "k"},
      {"GET /device-hub/x HTTP/1.1\r\nauthorization:   Bearer k  \r\n\r\n", "k"},
      {"GET /device-hub/x HTTP/1.1\r\nAuthorization: Basic k\r\n\r\n", ""},
      {"GET /device-hub/x HTTP/1.1\r\nHost: h\r\n\r\n", std::nullopt},
      {"GET /device-hub/x HTTP/1.1\r\nAuthorization: Bearer a\r\nAuthorization: Bearer b\r\n\r\n", std::nullopt},
      {"GET /device-hub/x HTTP/1.1\r\n\r\nAuthorization: Bearer k\r\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(device_proxy::bearer_token(c.head), c.token) << c.head;
}

}  // namespace
}  // namespace qc::remote
