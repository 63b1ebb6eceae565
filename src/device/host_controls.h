#pragma once
// What the settings window asks of device support, carried out by this machine's device host on
// long jobs.

#include <QObject>

#include <memory>

#include "device/device_watch.h"

namespace qc {
namespace jobs {
class Jobs;
}
namespace settings {
class SettingsService;
}
namespace device {
class DeviceHost;
struct State;
}  // namespace device

class HostControls : public QObject, public DeviceControls {
  Q_OBJECT
 public:
  HostControls(device::DeviceHost& host, jobs::Jobs& jobs, settings::SettingsService* settings,
               QObject* parent = nullptr);
  ~HostControls() override;
  void configure(Wanted device_support, Wanted agent_access, Answer done) override;
  void check_support(Answer done) override;
  void check_versions(Answer done) override;
  void install_tool(int tool, Answer done) override;

 private:
  void run(const char* name, std::function<std::optional<std::string>()> work, Answer done);
  device::DeviceHost& host_;
  jobs::Jobs& jobs_;
  settings::SettingsService* settings_;
};

}  // namespace qc
