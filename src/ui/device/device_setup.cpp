#include "ui/device/device_setup.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

#include "device/device_watch.h"
#include "ui/workspace/feature_host.h"

namespace qc::ui {

using device::HostStatus;
using device::Platform;

std::pair<bool, std::string> platform_check(const device::State& state, Platform platform) {
  const bool ios = platform == Platform::Ios;
  const std::string name = ios ? "iOS" : "Android";
  for (const auto& host : state.hosts)
    for (const auto& p : host.platforms) {
      if (p.platform != platform) continue;
      if (p.available) {
        const bool listed = std::any_of(state.devices.begin(), state.devices.end(),
                                        [&](const auto& d) { return d.platform == platform; });
        if (state.host_status != HostStatus::Ready || listed)
          return {true, ios ? "Xcode and iOS Simulator are available." : "The Android SDK and Emulator are available."};
        return {false, ios ? "Xcode is installed, but no iOS Simulator is available. Install a runtime in Xcode "
                             "Settings → Components."
                           : "The Android SDK is installed, but no virtual device exists. Create one in Android "
                             "Studio → Device Manager."};
      }
      if (p.reason) return {false, *p.reason};
      return {false, name + " support was not detected."};
    }
  return {false, name + " support was not detected."};
}

SetupStatus hub_status(const device::State& state, std::optional<SetupAction> pending) {
  const auto s = state.host_status;
  if (pending == SetupAction::Hub)
    return {true, true,
            s == HostStatus::Installing ? "Installing device hub…"
            : s == HostStatus::Starting ? "Starting device hub…"
                                        : "Updating device hub…"};
  if ((s == HostStatus::Installing || s == HostStatus::Starting) && pending != SetupAction::Agent)
    return {true, true, s == HostStatus::Installing ? "Installing device hub…" : "Starting device hub…"};
  if (s == HostStatus::Ready) return {true, false, "Device hub is ready."};
  return {};
}

SetupStatus agent_status(const device::State& state, std::optional<SetupAction> pending) {
  const auto s = state.host_status;
  if (pending == SetupAction::Agent)
    return {true, true,
            s == HostStatus::Installing ? "Installing agent tools…"
            : s == HostStatus::Starting ? "Starting agent tools…"
                                        : "Updating agent access…"};
  const bool installed = std::any_of(state.hosts.begin(), state.hosts.end(),
                                     [](const auto& h) { return h.agent_device_installed; });
  if (state.agent_access && s == HostStatus::Ready && installed) return {true, false, "Agent tools are ready."};
  return {};
}

DeviceSetup::DeviceSetup(DeviceBackend backend, DeviceWatch* watch, QObject* parent)
    : DialogContent(parent), backend_(std::move(backend)), watch_(watch) {
  if (watch) connect(watch, &DeviceWatch::changed, this, &DialogContent::changed);
}

device::State DeviceSetup::state() const { return watch_ ? watch_->host_state(backend_.host_id()) : device::State{}; }

bool DeviceSetup::support_on() const { return state().host_status != HostStatus::Disabled; }

bool DeviceSetup::hub_working() const {
  const auto s = state().host_status;
  return s == HostStatus::Installing || s == HostStatus::Starting;
}

bool DeviceSetup::busy() const { return pending_.has_value() || hub_working(); }

bool DeviceSetup::platform_present() const {
  const device::State s = state();
  if (s.host_status == HostStatus::Disabled) return true;
  for (const auto& h : s.hosts)
    for (const auto& p : h.platforms)
      if (p.available) return true;
  return false;
}

QStringList DeviceSetup::step_titles() const {
  return {QStringLiteral("Device hub"), QStringLiteral("Simulators"), QStringLiteral("Agent access")};
}

QVariantList DeviceSetup::pills_clickable() const {
  QVariantList out;
  for (int i = 0; i < 3; ++i) out << (i < step_ && !busy());
  return out;
}

bool DeviceSetup::show_simulator_card() const { return step_ == 1 || (step_ == 0 && !platform_present()); }

QString DeviceSetup::failure_text() const {
  const device::State s = state();
  if (s.host_status == HostStatus::Failed && s.host_detail) return QString::fromStdString(*s.host_detail);
  return {};
}

QString DeviceSetup::check_label() const {
  return pending_ == SetupAction::Check ? QStringLiteral("Checking…") : QStringLiteral("Check again");
}

bool DeviceSetup::check_enabled() const { return support_on() && !busy(); }

bool DeviceSetup::continue_enabled() const { return !pending_ && state().host_status == HostStatus::Ready; }

QString DeviceSetup::done_label() const {
  return pending_ == SetupAction::Done ? QStringLiteral("Saving…") : QStringLiteral("Done");
}

void DeviceSetup::toggleHub() {
  if (pending_ || hub_working()) return;
  const bool on = !support_on();
  apply(SetupAction::Hub, {on, on ? std::nullopt : std::optional<bool>(false), std::nullopt});
}

void DeviceSetup::toggleAgent() {
  const auto s = state().host_status;
  if (pending_ || !(s == HostStatus::Idle || s == HostStatus::Ready || s == HostStatus::Failed)) return;
  apply(SetupAction::Agent, {std::nullopt, !state().agent_access, std::nullopt});
}

void DeviceSetup::check() {
  if (!check_enabled()) return;
  pending_ = SetupAction::Check;
  emit changed();
  backend_.run("device-check", this, [](const DeviceBackend& b) { b.list(); }, [this] { clear_setup_busy_step(); });
}

void DeviceSetup::back() {
  if (busy() || step_ == 0) return;
  --step_;
  emit changed();
}

void DeviceSetup::next() {
  if (!continue_enabled() || step_ >= 2) return;
  ++step_;
  emit changed();
}

void DeviceSetup::done() {
  if (!continue_enabled() || step_ != 2) return;
  apply(SetupAction::Done, {std::nullopt, std::nullopt, true});
}

void DeviceSetup::cancel() { emit closeRequested(); }

void DeviceSetup::pickStep(int index) {
  if (busy() || index < 0 || index >= step_) return;
  step_ = index;
  emit changed();
}

void DeviceSetup::apply(SetupAction action, DeviceConfiguration values) {
  pending_ = action;
  emit changed();
  backend_.configure_in_background(this, values, [this, action](std::optional<std::string> failure) {
    clear_setup_busy_step();
    if (action == SetupAction::Done && !failure) emit closeRequested();
  });
}

void DeviceSetup::clear_setup_busy_step() {
  pending_.reset();
  emit changed();
}

DeviceSetup* open_device_setup_dialog(FeatureHost& host, const DeviceBackend& backend, DeviceWatch* watch,
                                      std::function<void()> on_close) {
  auto* setup = new DeviceSetup(backend, watch);
  if (on_close) {
    // Whichever way the dialog goes, a machine left unready gives its surface back.
    QObject::connect(setup, &QObject::destroyed, &host.lifetime(),
                     [backend, watch = QPointer<DeviceWatch>(watch), on_close] {
                       if (!watch) return;
                       const device::State s = watch->host_state(backend.host_id());
                       if (s.onboarding_completed && s.host_status != HostStatus::Disabled) return;
                       on_close();
                     });
  }
  const QString title = backend.is_local() ? QStringLiteral("Set up devices")
                                           : QStringLiteral("Set up devices on %1").arg(QString::fromStdString(backend.label()));
  host.show_dialog(title, 560, QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Device/DeviceSetupView.qml")), setup);
  return setup;
}

}  // namespace qc::ui
