#pragma once
// The palette's rows as the view lists them. Each rebuild is applied as the change it is: rows
// kept at both ends stay (redrawn only when their texts changed), the rows between are removed
// and inserted, so typing into the query redraws only what it changed.
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include <vector>

#include "ui/palette/palette_item.h"

namespace qc::palette {

class PaletteRowsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the command palette")

 public:
  enum Role {
    GroupRole = Qt::UserRole + 1,
    HeaderRole,       // the group title above this row in capitals, empty when the row continues its group
    FirstHeaderRole,  // the header opens the list
    IconRole,
    IconTintRole,
    MonogramRole,
    HueRole,
    LabelRole,
    LabelSuffixRole,
    DetailRole,
    DetailIconRole,
    CaptionRole,
    BadgeRole,
    ShortcutRole,
    HintRole,
    ActionableRole,
    OpensPageRole,
  };

  explicit PaletteRowsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void apply(std::vector<PaletteItem> rows);
  const std::vector<PaletteItem>& rows() const { return rows_; }

 private:
  std::vector<PaletteItem> rows_;
};

}  // namespace qc::palette
