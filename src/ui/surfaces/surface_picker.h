#pragma once
// The right panel's surface picker: the surfaces the features registered, with their one-letter
// keys; a surface that cannot open for the active thread is listed greyed out.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/workspace/feature_host.h"

namespace qc::ui {

// A key typed in the picker: Escape closes the panel, a surface's letter (either case, no modifier
// held) opens it. None: the picker does not take the key.
struct PickerKey {
  bool close = false;
  std::optional<std::string> open;
};
std::optional<PickerKey> surface_picker_key(const std::vector<SurfaceInfo>& surfaces,
                                            std::string_view key, bool any_modifier);

// A surface's row in the picker.
struct SurfaceRowView {
  Q_GADGET
  QML_VALUE_TYPE(surfaceRowView)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString surface MEMBER surface)
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool active MEMBER active)
 public:
  QString label;    // "Subagents"
  QString surface;  // its panel's id
  QString key;      // the letter that opens it
  QString icon;
  bool active = false;  // it can open for the active thread
};

class SurfacePicker : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SurfacePickerModel)  // the view is SurfacePicker.qml
  QML_UNCREATABLE("made by the surfaces feature")
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

 public:
  explicit SurfacePicker(FeatureHost& host, QObject* parent = nullptr);

  // `SurfaceRowView`s, in the order the features registered them.
  QVariantList rows() const;
  Q_INVOKABLE void open(const QString& surface);
  // A key typed in the picker; true when it took it.
  Q_INVOKABLE bool key(const QString& key, int modifiers);

 signals:
  void changed();

 private:
  HostPointer host_;
};

}  // namespace qc::ui
