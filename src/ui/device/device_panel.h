#pragma once
// One thread's device panel: a strip of tabs, each empty (it shows the device lists) or holding
// one device view, for one machine (its device back end). It opens and powers off devices on
// long jobs, floats one tab's device over the chat, keeps its views' records current from the
// device watch, and tells the workspace when it wants to close, float or dock. The body and the
// chrome are computed here for QML to lay out.

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/mod/device_records.h"
#include "toolkit/keyed_list_model.h"
#include "ui/device/device_backend.h"
#include "ui/device/panel_body.h"
#include "ui/device/tab_menu.h"
#include "ui/device/tab_view.h"

namespace qc {
class DeviceWatch;
}

namespace qc::ui {

// What a panel tells the workspace.
enum class DevicePanelEvent : std::uint8_t { Close = 0, Float = 1, Dock = 2 };

// One tab of the strip as QML draws it.
struct DeviceTabRow {
  std::uint64_t id = 0;
  QString title;
  bool active = false;
  bool floating = false;
  bool renaming = false;
  std::uint64_t key() const { return id; }
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool operator==(const DeviceTabRow&) const = default;
};
using DeviceTabList = toolkit::KeyedListModel<DeviceTabRow>;

// The width the user dragged the panels to, shared by every device panel of the run.
struct DevicePanelWidth {
  std::optional<float> width;
};

struct DevicePanelServices {
  DeviceWatch* watch = nullptr;
  DeviceViewFactory make_view;  // none: a plain view that names its device
  // "Set up devices": the setup dialog for this panel's machine.
  std::function<void(const DeviceBackend&)> open_setup;
  std::shared_ptr<DevicePanelWidth> width;
  // The row the panel sits in (the chat column and the right panel), as laid out.
  std::function<qreal()> body_width;
};

// 42 % of the row, or the dragged width, never below 380 nor wider than the row.
qreal device_panel_width(std::optional<float> dragged, qreal body_width);

class DevicePanel : public QObject, public qc::device::DeviceTabs {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the devices feature")
  Q_PROPERTY(QAbstractListModel* tabs READ tab_model CONSTANT)
  Q_PROPERTY(QAbstractListModel* rows READ row_model CONSTANT)
  Q_PROPERTY(QString bodyKind READ body_kind NOTIFY changed)
  Q_PROPERTY(qc::ui::DeviceTabView* activeView READ active_view NOTIFY changed)
  Q_PROPERTY(QString loadingHeadline READ loading_headline NOTIFY changed)
  Q_PROPERTY(QString loadingDetail READ loading_detail NOTIFY changed)
  Q_PROPERTY(QString loadingStatus READ loading_status NOTIFY changed)
  Q_PROPERTY(QString listMessage READ list_message NOTIFY changed)
  Q_PROPERTY(bool listEmpty READ list_empty NOTIFY changed)
  Q_PROPERTY(bool showRetry READ show_retry NOTIFY changed)
  Q_PROPERTY(bool showAndroidHint READ show_android_hint NOTIFY changed)
  Q_PROPERTY(QStringList notices READ notices NOTIFY changed)
  Q_PROPERTY(QString error READ error_text NOTIFY changed)
  Q_PROPERTY(qreal fixedWidth READ fixed_width NOTIFY changed)
  Q_PROPERTY(qreal panelWidth READ panel_width NOTIFY widthChanged)
  Q_PROPERTY(QString renameText READ rename_text NOTIFY changed)

 public:
  DevicePanel(std::string thread, DeviceBackend backend, DevicePanelServices services, QObject* parent = nullptr);
  ~DevicePanel() override;

  const std::string& thread() const { return thread_; }
  void set_thread(std::string thread) { thread_ = std::move(thread); }
  const DeviceBackend& backend() const { return backend_; }
  // The state of the panel's machine.
  device::State host_state() const;

  // ---- tabs ----
  struct Tab {
    std::optional<std::string> title;
    std::uint64_t id = 0;
    DeviceTabView* view = nullptr;  // owned by the panel
  };
  const std::vector<Tab>& tab_list() const { return tabs_; }
  std::uint64_t active() const { return active_; }
  std::optional<std::uint64_t> floating() const { return floating_; }
  std::uint64_t next_tab_id() const { return next_tab_id_; }
  const std::optional<device::DeviceSummary>& opening() const { return opening_; }
  const std::optional<std::string>& error() const { return error_; }
  bool visible() const { return visible_; }
  bool float_shown() const { return float_shown_; }
  bool list_requested() const { return list_requested_; }
  std::optional<std::uint64_t> renaming() const { return renaming_; }
  // The tab's own title, else its device's name, else "Device"; empty for no such tab.
  QString tab_title(std::uint64_t id) const;
  // The view of the floating tab, if any.
  DeviceTabView* floating_view() const;
  DeviceTabView* active_view() const;

  // ---- operations ----
  void set_visible(bool visible, bool float_shown);
  void refresh_devices();
  Q_INVOKABLE void new_tab();
  Q_INVOKABLE void close_tab(qulonglong id);
  Q_INVOKABLE void select_tab(qulonglong id);
  void open_device(const device::DeviceSummary& device);
  Q_INVOKABLE void openRow(const QString& device_id);
  // A device opened for this thread elsewhere (an agent's tool): its tab is raised when one shows
  // it already, else a new view is placed.
  void show_device(const device::DeviceSummary& device, bool floating);
  void handle_view_event(DeviceTabView* view, DeviceViewEvent event);
  void close_device_tabs(const std::string& device_id);
  void sync_views();
  void dock_floating();
  void unfloat();
  Q_INVOKABLE void dock_here();
  Q_INVOKABLE void dismiss_error();
  Q_INVOKABLE void start_rename(qulonglong id);
  // The rename input's Enter or loss of focus: its text becomes the title.
  Q_INVOKABLE void finish_rename(qulonglong id, const QString& text);
  Q_INVOKABLE void retry();
  Q_INVOKABLE void refreshPressed();
  Q_INVOKABLE void openSetup();
  Q_INVOKABLE void closePanel() { emit panelEvent(DevicePanelEvent::Close); }
  // The resize handle dragged: the root's right edge and the pointer, in one coordinate space.
  Q_INVOKABLE void dragWidth(qreal right_edge, qreal pointer_x);

  // The tab menu's entries.
  void start_tab_rename(const std::string& tab) override;
  void close_tab(const std::string& tab) override;
  Q_INVOKABLE QStringList tabMenuLabels() const;
  Q_INVOKABLE void runTabMenu(qulonglong id, int index);

  // ---- what the body and chrome show ----
  PanelBody body() const;
  QString body_kind() const;
  QString loading_headline() const { return QString::fromStdString(body().loading.headline); }
  QString loading_detail() const { return QString::fromStdString(body().loading.detail); }
  QString loading_status() const { return QString::fromStdString(body().loading.status); }
  QString list_message() const { return QString::fromStdString(body().list.message); }
  bool list_empty() const { return body().list.sections.empty(); }
  bool show_retry() const { return body().list.retry; }
  bool show_android_hint() const { return body().list.android_hint; }
  QStringList notices() const;
  QString error_text() const { return error_ ? QString::fromStdString(*error_) : QString(); }
  qreal fixed_width() const;
  qreal panel_width() const;
  // The layout moved: the width is told again when it differs.
  void layout_changed();
  QString rename_text() const { return rename_text_; }

  QAbstractListModel* tab_model() const { return tab_rows_.get(); }
  QAbstractListModel* row_model() const { return device_rows_.get(); }
  const DeviceTabList& tab_rows() const { return *tab_rows_; }
  const DeviceRowList& device_rows() const { return *device_rows_; }

 signals:
  void changed();
  void panelEvent(qc::ui::DevicePanelEvent event);
  void widthChanged();

 private:
  Tab* find_tab(std::uint64_t id);
  const Tab* find_tab(std::uint64_t id) const;
  void place_view(DeviceTabView* view, bool floating);
  void apply_presence();
  void notify();

  std::string thread_;
  DeviceBackend backend_;
  DevicePanelServices services_;
  std::vector<Tab> tabs_;
  std::optional<std::uint64_t> floating_;
  std::optional<device::DeviceSummary> opening_;
  std::optional<std::string> error_;
  std::uint64_t active_ = 1;
  std::uint64_t next_tab_id_ = 2;
  std::optional<std::uint64_t> renaming_;
  QString rename_text_;
  qreal last_width_ = -1;
  bool visible_ = false;
  bool float_shown_ = false;
  bool list_requested_ = false;
  std::unique_ptr<DeviceTabList> tab_rows_;
  std::unique_ptr<DeviceRowList> device_rows_;
};

}  // namespace qc::ui
