#include "remote/workspace/remote_environment.h"

#include "text/white_space.h"

namespace qc::remote {

std::string environment_label(const qc::RemoteHost& host) {
  std::string name = std::string(text::trim(host.name));
  return name.empty() ? host.address : name;
}

std::string environment_row_detail(const RemoteEnvironment& environment) {
  switch (environment.state) {
    case EnvironmentState::Connected:
      return {};
    case EnvironmentState::Connecting:
      return "Connecting\u2026";
    case EnvironmentState::Failed:
    case EnvironmentState::Denied:
      break;
  }
  return environment_label(environment.host) + " isn't connected.";
}

}  // namespace qc::remote
