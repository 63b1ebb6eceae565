#pragma once
// This machine's device hub as the device proxy finds it: given to the link server by whoever
// owns the device host, so that the link needs nothing else of device support.

#include <functional>
#include <optional>
#include <string>

namespace qc::jobs {
class Jobs;
}

namespace qc::device_proxy {

struct LocalHub {
  jobs::Jobs* jobs = nullptr;  // the lookup runs as one of its long jobs
  // The hub's base URL ("http://127.0.0.1:<port>"): the running one, else the one started when
  // device support is on; none when support is off or the start failed. May take minutes.
  std::function<std::optional<std::string>()> url;
};

}  // namespace qc::device_proxy
