#pragma once
// One opened simulator or emulator: its stream (a "device-stream" thread fed by the hub, frames
// through a one-frame slot), the settings last read, the toolbar's and drawer's actions, the
// accessibility overlay and the screenshot. The device panel owns one per device and tells it
// when it is shown; QML binds to its properties and calls its methods.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/mod/device_action.h"
#include "device/mod/device_detail.h"
#include "device/mod/device_records.h"
#include "device/stream/stream_context.h"
#include "process/batch_channel.h"
#include "ui/device/view/ax_boxes.h"
#include "ui/device/view/device_view_calls.h"
#include "ui/device/view/drawer_rows.h"
#include "ui/stream/frame_source.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::ui {

enum class DeviceViewEvent : std::uint8_t { FloatOverChat = 0, ClosePanel = 1, PowerOff = 2 };

// The input a view sends its stream thread.
using StreamInput = device::DeviceInput;

inline constexpr const char* kHubNotRunning = "The device hub is not running. Refresh devices to start it.";

class DeviceView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the device panel")
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString platform READ platform NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(int streamStatus READ stream_status_value NOTIFY changed)
  Q_PROPERTY(QString statusText READ status_text NOTIFY changed)
  Q_PROPERTY(QString inputNotice READ input_notice NOTIFY changed)
  Q_PROPERTY(QString actionError READ action_error_text NOTIFY changed)
  Q_PROPERTY(bool shown READ visible NOTIFY changed)
  Q_PROPERTY(bool compact READ compact NOTIFY changed)
  Q_PROPERTY(bool toolsOpen READ tools_open NOTIFY changed)
  Q_PROPERTY(bool axOverlay READ ax_overlay NOTIFY changed)
  Q_PROPERTY(bool actionBusy READ action_busy NOTIFY changed)
  Q_PROPERTY(bool screenshotBusy READ screenshot_busy NOTIFY changed)
  Q_PROPERTY(bool hasDetail READ has_detail NOTIFY changed)
  // Toolbar.
  Q_PROPERTY(bool inputDisabled READ input_disabled NOTIFY changed)
  Q_PROPERTY(bool settingsBusy READ settings_busy NOTIFY changed)
  Q_PROPERTY(bool darkKnown READ dark_known NOTIFY changed)
  Q_PROPERTY(bool dark READ dark NOTIFY changed)
  Q_PROPERTY(int textSize READ text_size_value NOTIFY changed)
  Q_PROPERTY(bool screenshotDisabled READ screenshot_disabled NOTIFY changed)
  // The screen's fitted size in the area last recorded, and the drawer's placement.
  Q_PROPERTY(qreal screenWidth READ screen_width NOTIFY changed)
  Q_PROPERTY(qreal screenHeight READ screen_height NOTIFY changed)
  Q_PROPERTY(qreal viewWidth READ view_width WRITE set_view_width NOTIFY changed)
  Q_PROPERTY(bool drawerBeside READ drawer_beside NOTIFY changed)
  Q_PROPERTY(qc::ui::AxBoxes* axBoxes READ ax_boxes CONSTANT)
  Q_PROPERTY(qc::ui::DrawerRows* toggleRows READ toggle_rows CONSTANT)
  Q_PROPERTY(qc::ui::DeviceDrawer* drawer READ drawer CONSTANT)

 public:
  DeviceView(device::DeviceSummary device, QString host_label, std::shared_ptr<DeviceViewCalls> calls,
             jobs::Jobs& jobs, QObject* parent = nullptr);
  ~DeviceView() override;

  // How the stream thread is started: `start_device_stream` unless a test says otherwise.
  using StreamStarter = std::function<bool(device::StreamContext, device::Platform)>;
  void set_stream_starter(StreamStarter starter) { starter_ = std::move(starter); }

  const device::DeviceSummary& device() const { return device_; }
  // The panel replaces the record when the watch lists a changed one.
  void set_device(device::DeviceSummary device);

  // Called by the panel on every layout: `visible` for the tab it shows or the floating view,
  // `compact` for the floating one.
  Q_INVOKABLE void set_active(bool compact, bool visible);
  Q_INVOKABLE void reconnect();
  Q_INVOKABLE void run_action(const device::Action& action);
  Q_INVOKABLE void refresh_ax();
  // Saves a PNG of the screen to the path the user chose (none: the dialog was cancelled).
  void save_screenshot(std::optional<std::string> path);
  // The save dialog's folder and name: HOME/Downloads, HOME or "", and the device's name.
  QString screenshot_folder() const;
  QString screenshot_name() const;
  void send(StreamInput input);

  // Toolbar and QML.
  Q_INVOKABLE void pressButton(int button);  // HardwareButton
  Q_INVOKABLE void rotate();
  Q_INVOKABLE void toggleAppearance();
  Q_INVOKABLE void chooseTextSize(int size);
  Q_INVOKABLE void chooseOrientation(int orientation);
  Q_INVOKABLE void toggleTools();
  Q_INVOKABLE void closeTools();
  Q_INVOKABLE void toggleAxOverlay();
  Q_INVOKABLE void beginScreenshot();  // the QML dialog then calls finishScreenshot
  Q_INVOKABLE void finishScreenshot(const QString& path);  // empty: cancelled
  Q_INVOKABLE void emitEvent(int event);  // DeviceViewEvent

  // The screen's layout: the area it is fitted into, and the screen's own bounds for the pointer.
  void record_area_bounds(float x, float y, float width, float height);
  void record_screen_bounds(float x, float y, float width, float height);
  Q_INVOKABLE void recordArea(qreal width, qreal height) { record_area_bounds(0, 0, float(width), float(height)); }

  // The user's pointer (window coordinates) and keys on the screen.
  void screen_mouse_down(float x, float y);
  void screen_mouse_move(float x, float y, bool left_held);
  void screen_mouse_up(float x, float y);
  // True when the key was used (it does not reach the window's shortcuts).
  bool screen_key_down(const QString& key, const std::optional<QString>& key_char, bool control, bool alt, bool shift,
                       bool platform, const std::optional<QString>& clipboard);

  // Read by the screen.
  FrameSource& frame_source() { return frame_; }
  const std::optional<std::string>& stream_error() const { return stream_error_; }
  const std::optional<std::string>& action_error() const { return action_error_; }
  const std::optional<device::Detail>& current_detail() const { return detail_; }
  device::StreamState stream_status() const { return stream_status_; }
  bool input_ok() const { return input_ok_; }
  bool has_stream() const { return control_ != nullptr; }
  bool pointer_down() const { return pointer_down_; }
  const std::vector<device::AxElement>& ax_elements() const { return ax_elements_; }

  QString name() const { return QString::fromStdString(device_.name); }
  QString platform() const { return device_.platform == device::Platform::Android ? "android" : "ios"; }
  QString subtitle() const;
  int stream_status_value() const { return int(stream_status_); }
  QString status_text() const;
  QString input_notice() const;
  QString action_error_text() const { return action_error_ ? QString::fromStdString(*action_error_) : QString(); }
  bool visible() const { return visible_; }
  bool compact() const { return compact_; }
  bool tools_open() const { return tools_open_; }
  bool ax_overlay() const { return ax_overlay_; }
  bool action_busy() const { return action_busy_; }
  bool screenshot_busy() const { return screenshot_busy_; }
  bool has_detail() const { return detail_.has_value(); }
  bool input_disabled() const { return !control_ || !input_ok_; }
  bool settings_busy() const { return !visible_ || action_busy_ || !detail_; }
  bool dark_known() const { return detail_ && detail_->settings.dark.has_value(); }
  bool dark() const { return detail_ && detail_->settings.dark.value_or(false); }
  int text_size_value() const;  // -1 when not reported
  bool screenshot_disabled() const { return screenshot_busy_ || stream_status_ != device::StreamState::Live; }
  qreal screen_width() const;
  qreal screen_height() const;
  qreal view_width() const { return view_width_; }
  void set_view_width(qreal width);
  bool drawer_beside() const { return view_width_ >= 700; }
  AxBoxes* ax_boxes() { return &ax_boxes_; }
  DrawerRows* toggle_rows() { return &toggle_rows_; }
  DeviceDrawer* drawer() { return &drawer_; }
  DeviceViewCalls& calls() { return *calls_; }

 signals:
  void changed();
  void viewEvent(int event);
  // Ask QML for the save prompt: that folder ("" for none) and that name.
  void screenshotRequested(const QString& folder, const QString& name);
  // A new frame is in the frame source.
  void frameShown();

 private:
  friend class DeviceDrawer;
  void start_stream();
  void apply_stream_events(std::vector<device::StreamEvent>&& batch);
  void refresh_detail();
  void read_ax();
  void set_detail(std::optional<device::Detail> detail);
  void redraw();

  device::DeviceSummary device_;
  QString host_label_;
  std::shared_ptr<DeviceViewCalls> calls_;
  jobs::Jobs& jobs_;

  StreamStarter starter_;
  std::shared_ptr<device::StreamControl> control_;
  std::shared_ptr<device::DeviceInputQueue> input_;
  std::unique_ptr<process::BatchReceiver<device::StreamEvent>> pump_;
  FrameSource frame_;

  std::optional<device::Detail> detail_;
  std::optional<std::string> stream_error_;
  std::optional<std::string> input_error_;
  std::optional<std::string> action_error_;
  std::vector<device::AxElement> ax_elements_;
  float area_[4] = {0, 0, 0, 0};
  float screen_[4] = {0, 0, 0, 0};
  std::optional<device::ScreenGeometry> geometry_;
  qreal view_width_ = 0;
  bool input_ok_ = false;
  bool visible_ = false;
  bool compact_ = false;
  bool pointer_down_ = false;
  bool tools_open_ = false;
  bool ax_overlay_ = false;
  bool action_busy_ = false;
  bool screenshot_busy_ = false;
  device::StreamState stream_status_ = device::StreamState::Connecting;
  // Each read is stamped; a read answered after a newer one started or after a hide is dropped.
  std::uint64_t detail_serial_ = 0;
  std::uint64_t ax_serial_ = 0;
  QTimer ax_timer_;
  AxBoxes ax_boxes_;
  DrawerRows toggle_rows_;
  DeviceDrawer drawer_;
};

}  // namespace qc::ui
