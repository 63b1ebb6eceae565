#pragma once
// The overlay's boxes over the device screen, as fractions of it, for QML's repeater; rows
// changed in place when a new read comes in.

#include <QtCore/QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "device/mod/device_detail.h"

namespace qc::ui {

class AxBoxes : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by a device view")

 public:
  enum Role { LabelRole = Qt::UserRole + 1, XRole, YRole, WidthRole, HeightRole };
  using QAbstractListModel::QAbstractListModel;

  void set(const std::vector<device::AxElement>& elements);
  const std::vector<device::AxElement>& elements() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<device::AxElement> rows_;
};

}  // namespace qc::ui
