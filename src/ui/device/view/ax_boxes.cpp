#include "ui/device/view/ax_boxes.h"

namespace qc::ui {

void AxBoxes::set(const std::vector<device::AxElement>& elements) {
  const int old_n = int(rows_.size()), new_n = int(elements.size());
  const int common = std::min(old_n, new_n);
  if (new_n < old_n) {
    beginRemoveRows({}, new_n, old_n - 1);
    rows_.resize(new_n);
    endRemoveRows();
  }
  int first_changed = -1, last_changed = -1;
  for (int i = 0; i < common; ++i)
    if (!(rows_[i] == elements[i])) {
      rows_[i] = elements[i];
      if (first_changed < 0) first_changed = i;
      last_changed = i;
    }
  if (first_changed >= 0) emit dataChanged(index(first_changed), index(last_changed));
  if (new_n > old_n) {
    beginInsertRows({}, old_n, new_n - 1);
    rows_.insert(rows_.end(), elements.begin() + old_n, elements.end());
    endInsertRows();
  }
}

int AxBoxes::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant AxBoxes::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const auto& e = rows_[index.row()];
  switch (role) {
    case LabelRole: return QString::fromStdString(e.label);
    case XRole: return double(e.x);
    case YRole: return double(e.y);
    case WidthRole: return double(e.width);
    case HeightRole: return double(e.height);
    default: return {};
  }
}

QHash<int, QByteArray> AxBoxes::roleNames() const {
  return {{LabelRole, "label"}, {XRole, "fx"}, {YRole, "fy"}, {WidthRole, "fw"}, {HeightRole, "fh"}};
}

}  // namespace qc::ui
