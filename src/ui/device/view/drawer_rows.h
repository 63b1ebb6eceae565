#pragma once
// The tools drawer of a device view: its switch rows (a list model changed in place), its six
// inputs and chosen permission, which controls are enabled, and what each control sends.

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

#include "device/mod/device_action.h"
#include "device/mod/device_detail.h"
#include "device/mod/device_records.h"

namespace qc::ui {

class DeviceView;

struct ToggleRow {
  QString label;
  device::DeviceToggle kind = device::DeviceToggle::ReduceMotion;
  bool on = false;
  bool enabled = false;
  bool operator==(const ToggleRow&) const = default;
};

// The platform's switch rows with their values in that detail (off and disabled when not
// reported), enabled only while the drawer is.
std::vector<ToggleRow> toggle_rows(device::Platform platform, const std::optional<device::Detail>& detail,
                                   bool drawer_disabled);

class DrawerRows : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by a device view")

 public:
  enum Role { LabelRole = Qt::UserRole + 1, KindRole, OnRole, EnabledRole };
  using QAbstractListModel::QAbstractListModel;

  // Rows that stay are changed in place (a switch keeps its delegate).
  void set(std::vector<ToggleRow> rows);
  const std::vector<ToggleRow>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<ToggleRow> rows_;
};

struct Permission {
  const char* name;
  const char* label;
};
const std::vector<Permission>& permission_choices(device::Platform platform);

struct LocationPreset {
  const char* name;
  double latitude;
  double longitude;
};
const std::vector<LocationPreset>& location_presets();

// Trimmed, parsed as a decimal number; none when it does not parse.
std::optional<double> parse_number_input(const QString& text);
// Both parse and lie within ±90 and ±180.
std::optional<std::pair<double, double>> valid_coordinates(const QString& latitude, const QString& longitude);

// What the drawer's controls may do, from the view's state and the inputs.
struct DrawerInputs {
  QString url, launch, latitude, longitude, app_id, alert;
};
struct DrawerEnabled {
  bool disabled = true;  // every device-changing control
  bool open_url = false, launch = false, liquid_glass = false, location_set = false, permission = false,
       push = false, ax_overlay = false;
  bool operator==(const DrawerEnabled&) const = default;
};
DrawerEnabled drawer_enabled(device::Platform platform, const std::optional<device::Detail>& detail, bool action_busy,
                             bool visible, bool has_stream, const DrawerInputs& inputs);
// The permission buttons' app: the typed id, else the foreground app.
std::optional<std::string> permission_target(const QString& app_id_input, const std::optional<device::Detail>& detail);

class DeviceDrawer : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by a device view")
  Q_PROPERTY(QString urlText READ url WRITE set_url NOTIFY changed)
  Q_PROPERTY(QString launchText READ launch WRITE set_launch NOTIFY changed)
  Q_PROPERTY(QString latitudeText READ latitude WRITE set_latitude NOTIFY changed)
  Q_PROPERTY(QString longitudeText READ longitude WRITE set_longitude NOTIFY changed)
  Q_PROPERTY(QString appIdText READ app_id WRITE set_app_id NOTIFY changed)
  Q_PROPERTY(QString alertText READ alert WRITE set_alert NOTIFY changed)
  Q_PROPERTY(QString launchPlaceholder READ launch_placeholder NOTIFY changed)
  Q_PROPERTY(bool disabled READ disabled NOTIFY changed)
  Q_PROPERTY(bool openUrlEnabled READ open_url_enabled NOTIFY changed)
  Q_PROPERTY(bool launchEnabled READ launch_enabled NOTIFY changed)
  Q_PROPERTY(bool liquidGlassEnabled READ liquid_glass_enabled NOTIFY changed)
  Q_PROPERTY(bool locationSetEnabled READ location_set_enabled NOTIFY changed)
  Q_PROPERTY(bool permissionEnabled READ permission_enabled NOTIFY changed)
  Q_PROPERTY(bool pushEnabled READ push_enabled NOTIFY changed)
  Q_PROPERTY(bool axOverlayEnabled READ ax_overlay_enabled NOTIFY changed)
  Q_PROPERTY(QString foreground READ foreground NOTIFY changed)  // "" without one
  Q_PROPERTY(int appearance READ appearance NOTIFY changed)      // -1 unknown, 0 light, 1 dark
  Q_PROPERTY(int liquidGlass READ liquid_glass NOTIFY changed)   // -1 unknown, 0 clear, 1 tinted
  Q_PROPERTY(QString textSizeLabel READ text_size_label NOTIFY changed)
  Q_PROPERTY(QString colorFilterLabel READ color_filter_label NOTIFY changed)
  Q_PROPERTY(int textSize READ text_size NOTIFY changed)
  Q_PROPERTY(int colorFilter READ color_filter NOTIFY changed)
  Q_PROPERTY(QString permissionLabel READ permission_label NOTIFY changed)
  Q_PROPERTY(QString chosenPermission READ chosen_permission NOTIFY changed)
  // [{value, label}] for the selects.
  Q_PROPERTY(QVariantList permissionChoices READ permission_choices_list NOTIFY changed)
  Q_PROPERTY(int permissionIndex READ permission_index NOTIFY changed)
  Q_PROPERTY(QVariantList presetChoices READ preset_choices CONSTANT)
  Q_PROPERTY(QString diagnostics READ diagnostics NOTIFY changed)

 public:
  explicit DeviceDrawer(DeviceView& view);

  QString url() const { return inputs_.url; }
  QString launch() const { return inputs_.launch; }
  QString latitude() const { return inputs_.latitude; }
  QString longitude() const { return inputs_.longitude; }
  QString app_id() const { return inputs_.app_id; }
  QString alert() const { return inputs_.alert; }
  void set_url(const QString& t) { set_input(inputs_.url, t); }
  void set_launch(const QString& t) { set_input(inputs_.launch, t); }
  void set_latitude(const QString& t) { set_input(inputs_.latitude, t); }
  void set_longitude(const QString& t) { set_input(inputs_.longitude, t); }
  void set_app_id(const QString& t) { set_input(inputs_.app_id, t); }
  void set_alert(const QString& t) { set_input(inputs_.alert, t); }
  QString launch_placeholder() const;

  DrawerEnabled enabled() const;
  bool disabled() const { return enabled().disabled; }
  bool open_url_enabled() const { return enabled().open_url; }
  bool launch_enabled() const { return enabled().launch; }
  bool liquid_glass_enabled() const { return enabled().liquid_glass; }
  bool location_set_enabled() const { return enabled().location_set; }
  bool permission_enabled() const { return enabled().permission; }
  bool push_enabled() const { return enabled().push; }
  bool ax_overlay_enabled() const { return enabled().ax_overlay; }
  QString foreground() const;
  int appearance() const;
  int liquid_glass() const;
  int text_size() const;
  int color_filter() const;
  QString text_size_label() const;
  QString color_filter_label() const;
  QString permission_label() const;
  QString chosen_permission() const { return QString::fromStdString(chosen_permission_); }
  QVariantList permission_choices_list() const;
  int permission_index() const;
  QVariantList preset_choices() const;
  QString diagnostics() const;

  Q_INVOKABLE void terminate();
  Q_INVOKABLE void relaunch();
  Q_INVOKABLE void openUrl();
  Q_INVOKABLE void launchApp();
  Q_INVOKABLE void setAppearance(bool dark);
  Q_INVOKABLE void setTextSize(int size);
  Q_INVOKABLE void setOrientation(int orientation);
  Q_INVOKABLE void setLiquidGlass(bool tinted);
  Q_INVOKABLE void setColorFilter(int filter);
  Q_INVOKABLE void toggle(int kind);
  Q_INVOKABLE void choosePreset(int index);
  Q_INVOKABLE void setLocation();
  Q_INVOKABLE void clearLocation();
  Q_INVOKABLE void choosePermission(int index);
  Q_INVOKABLE void decidePermission(const QString& decision);
  Q_INVOKABLE void sendPush();

 signals:
  void changed();

 private:
  void set_input(QString& field, const QString& text);
  void send(device::ActionVariant action);

  DeviceView& view_;
  DrawerInputs inputs_;
  std::string chosen_permission_ = "camera";
};

}  // namespace qc::ui
