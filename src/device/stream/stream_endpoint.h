#pragma once
// Where a device stream reaches the device hub: this machine's hub, or a linked machine's device
// proxy with its path prefix and bearer key.

#include <optional>
#include <string>
#include <string_view>

#include "device/mod/percent_encode.h"

namespace qc::device {

struct StreamEndpoint {
  std::string host;         // host:port
  std::string path_prefix;  // "" here, "/device-hub" through a linked machine
  std::optional<std::string> token;
};

}  // namespace qc::device
