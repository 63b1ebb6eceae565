#pragma once
// The Archive page's drawn rows as the settings window's QML names them.
#include <QtQml/qqmlregistration.h>

#include "ui/settings/archive/archive_rows_view.h"

namespace qc::ui {

class ArchiveRowsItem : public ArchiveRowsView {
  Q_OBJECT
  QML_NAMED_ELEMENT(ArchiveRowsView)

 public:
  using ArchiveRowsView::ArchiveRowsView;
};

}  // namespace qc::ui
