#include "remote/link_codec.h"

#include "remote/protocol/protocol.h"

namespace qc::remote {

namespace {

template <class Message>
std::optional<std::string> write_any(const Message& message) {
  std::string out;
  out.reserve(128);
  if (message.serialize(out)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> write_message(const ClientMessage& message) { return write_any(message); }
std::optional<std::string> write_message(const ServerMessage& message) { return write_any(message); }

std::string hello_text(std::string_view key, std::string_view name) {
  return write_message(ClientMessage{ClientHello{std::string(key), std::string(name), kProtocol}}).value_or("");
}

std::string welcome_text(std::string_view host) {
  return write_message(ServerMessage{ServerWelcome{std::string(host), "0.1.6", kProtocol}}).value_or("");
}

std::string denied_text(std::string_view reason) {
  return write_message(ServerMessage{ServerDenied{std::string(reason)}}).value_or("");
}

}  // namespace qc::remote
