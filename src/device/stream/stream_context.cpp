#include "device/stream/stream_context.h"

namespace qc::device {

std::vector<std::string> DeviceInputQueue::take_emulator_messages() {
  std::vector<std::string> out;
  for (const auto& input : queue_.take_all())
    for (auto& m : emulator_messages(input)) out.push_back(std::move(m));
  return out;
}

std::vector<std::string> DeviceInputQueue::take_simulator_messages(const std::optional<ScreenGeometry>& screen) {
  std::vector<std::string> out;
  for (const auto& input : queue_.take_all())
    for (auto& m : simulator_messages(input, screen)) out.push_back(std::move(m));
  return out;
}

}  // namespace qc::device
