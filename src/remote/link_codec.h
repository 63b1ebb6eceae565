#pragma once
// What the socket layer writes of the link's messages: each serialised once, on the sender's
// thread, into finished text. A message that cannot be written is not sent.

#include <optional>
#include <string>
#include <string_view>

#include "remote/protocol/client_message.h"
#include "remote/protocol/server_message.h"

namespace qc::remote {

std::optional<std::string> write_message(const ClientMessage& message);
std::optional<std::string> write_message(const ServerMessage& message);

std::string hello_text(std::string_view key, std::string_view name);
std::string welcome_text(std::string_view host);
std::string denied_text(std::string_view reason);

}  // namespace qc::remote
