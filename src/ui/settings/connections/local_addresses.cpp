#include "ui/settings/connections/local_addresses.h"

#include <chrono>

#include "process/run_capture.h"
#include "ui/settings/connections/connection_rules.h"

namespace qc::ui::connections {

std::vector<std::string> local_ipv4_addresses() {
  process::Command command;
  command.program = "hostname";
  command.args = {"-I"};
  command.env = process::Environment::current();
  auto ran = process::run_capture(command, std::nullopt, "hostname", std::chrono::seconds(10));
  if (!ran) return {};
  return ipv4_words(ran->output);
}

}  // namespace qc::ui::connections
