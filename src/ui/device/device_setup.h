#pragma once
// The three-step dialog that prepares one machine for devices: the device hub switched on, the
// simulator platforms checked, agents allowed or not. It changes the machine only through its
// back end's configure and list calls and reads everything it shows from the machine's state in
// the device watch, so it follows progress that another view started.

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "device/mod/device_records.h"
#include "ui/device/device_backend.h"
#include "ui/workspace/frame_dialog.h"

namespace qc {
class DeviceWatch;
}

namespace qc::ui {

class FeatureHost;

enum class SetupAction { Hub, Check, Agent, Done };

// Whether the platform can be used on the machine, and why (not).
std::pair<bool, std::string> platform_check(const device::State& state, device::Platform platform);

// A status line: a busy light or a check mark, and its text.
struct SetupStatus {
  bool shown = false;
  bool busy = false;
  std::string text;
  bool operator==(const SetupStatus&) const = default;
};
SetupStatus hub_status(const device::State& state, std::optional<SetupAction> pending);
SetupStatus agent_status(const device::State& state, std::optional<SetupAction> pending);

class DeviceSetup : public qc::ui::DialogContent {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the device panel")
  Q_PROPERTY(int step READ step NOTIFY changed)
  Q_PROPERTY(QStringList stepTitles READ step_titles CONSTANT)
  Q_PROPERTY(QVariantList pillsClickable READ pills_clickable NOTIFY changed)
  Q_PROPERTY(bool hubOn READ hub_on NOTIFY changed)
  Q_PROPERTY(bool agentOn READ agent_on NOTIFY changed)
  Q_PROPERTY(bool showSimulatorCard READ show_simulator_card NOTIFY changed)
  Q_PROPERTY(bool hubStatusShown READ hub_status_shown NOTIFY changed)
  Q_PROPERTY(bool hubStatusBusy READ hub_status_busy NOTIFY changed)
  Q_PROPERTY(QString hubStatusText READ hub_status_text NOTIFY changed)
  Q_PROPERTY(bool agentStatusShown READ agent_status_shown NOTIFY changed)
  Q_PROPERTY(bool agentStatusBusy READ agent_status_busy NOTIFY changed)
  Q_PROPERTY(QString agentStatusText READ agent_status_text NOTIFY changed)
  Q_PROPERTY(bool iosUsable READ ios_usable NOTIFY changed)
  Q_PROPERTY(QString iosText READ ios_text NOTIFY changed)
  Q_PROPERTY(bool androidUsable READ android_usable NOTIFY changed)
  Q_PROPERTY(QString androidText READ android_text NOTIFY changed)
  Q_PROPERTY(QString failureText READ failure_text NOTIFY changed)
  Q_PROPERTY(QString checkLabel READ check_label NOTIFY changed)
  Q_PROPERTY(bool checkEnabled READ check_enabled NOTIFY changed)
  Q_PROPERTY(bool backEnabled READ back_enabled NOTIFY changed)
  Q_PROPERTY(bool continueEnabled READ continue_enabled NOTIFY changed)
  Q_PROPERTY(QString doneLabel READ done_label NOTIFY changed)

 public:
  DeviceSetup(DeviceBackend backend, DeviceWatch* watch, QObject* parent = nullptr);

  device::State state() const;
  int step() const { return step_; }
  std::optional<SetupAction> pending() const { return pending_; }
  bool support_on() const;
  bool hub_working() const;
  bool busy() const;
  bool platform_present() const;

  QStringList step_titles() const;
  QVariantList pills_clickable() const;
  bool hub_on() const { return support_on(); }
  bool agent_on() const { return state().agent_access; }
  bool show_simulator_card() const;
  bool hub_status_shown() const { return hub_status(state(), pending_).shown; }
  bool hub_status_busy() const { return hub_status(state(), pending_).busy; }
  QString hub_status_text() const { return QString::fromStdString(hub_status(state(), pending_).text); }
  bool agent_status_shown() const { return agent_status(state(), pending_).shown; }
  bool agent_status_busy() const { return agent_status(state(), pending_).busy; }
  QString agent_status_text() const { return QString::fromStdString(agent_status(state(), pending_).text); }
  bool ios_usable() const { return platform_check(state(), device::Platform::Ios).first; }
  QString ios_text() const { return QString::fromStdString(platform_check(state(), device::Platform::Ios).second); }
  bool android_usable() const { return platform_check(state(), device::Platform::Android).first; }
  QString android_text() const {
    return QString::fromStdString(platform_check(state(), device::Platform::Android).second);
  }
  QString failure_text() const;
  QString check_label() const;
  bool check_enabled() const;
  bool back_enabled() const { return !busy(); }
  bool continue_enabled() const;
  QString done_label() const;

  // The dialog's controls.
  Q_INVOKABLE void toggleHub();
  Q_INVOKABLE void toggleAgent();
  Q_INVOKABLE void check();
  Q_INVOKABLE void back();
  Q_INVOKABLE void next();
  Q_INVOKABLE void done();
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void pickStep(int index);

  void apply(SetupAction action, DeviceConfiguration values);
  // A background task of the setup ended.
  void clear_setup_busy_step();

  // The buttons live in the content: "Done" closes only once saved.
  QList<DialogButtonView> buttons() const override { return {}; }

 protected:
  void pressed(const QString&) override {}

 private:
  DeviceBackend backend_;
  QPointer<DeviceWatch> watch_;
  int step_ = 0;
  std::optional<SetupAction> pending_;
};

// Opens the setup for the machine in the frame's dialog, titled "Set up devices" or "Set up
// devices on {label}". When it closes with the setup not completed or support off, `on_close`
// runs (the workspace's variant removes its surface; the panel's gives none).
DeviceSetup* open_device_setup_dialog(FeatureHost& host, const DeviceBackend& backend, DeviceWatch* watch,
                                      std::function<void()> on_close = {});

}  // namespace qc::ui
