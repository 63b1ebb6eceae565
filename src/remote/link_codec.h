#pragma once
// What the socket layer needs of the link's messages: reading a frame, telling a hello, a
// welcome and a denied apart, and writing its own answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc::remote {

struct ClientFrame {
  std::string type;
  std::string text;
};
struct ServerFrame {
  std::string type;
  std::string text;
};

struct HelloFields {
  std::string key;
  std::string name;
  std::uint64_t protocol = 0;
};

inline constexpr std::uint64_t kLinkProtocol = 1;

std::optional<ClientFrame> read_client_frame(std::string_view text);
std::optional<ServerFrame> read_server_frame(std::string_view text);
std::optional<HelloFields> hello_of(const ClientFrame& frame);
std::optional<std::string> welcome_host(const ServerFrame& frame);
std::optional<std::string> denied_reason(const ServerFrame& frame);

std::string hello_text(std::string_view key, std::string_view name);
std::string welcome_text(std::string_view host);
std::string denied_text(std::string_view reason);

}  // namespace qc::remote
