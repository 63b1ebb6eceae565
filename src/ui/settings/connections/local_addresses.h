#pragma once
// This machine's IPv4 addresses as `hostname -I` prints them. Blocking: run it on a job.

#include <string>
#include <vector>

namespace qc::ui::connections {

// Runs "hostname" (found on PATH) with "-I" and keeps the words that are IPv4 addresses,
// whatever its exit status; empty when it cannot be started or does not end within 10 s.
std::vector<std::string> local_ipv4_addresses();

}  // namespace qc::ui::connections
