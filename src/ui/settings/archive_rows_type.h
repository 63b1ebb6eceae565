#pragma once
// The Archive page's drawn rows as the settings window's QML names them.
#include <QtQml/qqmlregistration.h>

#include "ui/settings/archive/archive_rows_view.h"

namespace qc::ui {

// The base named in full: QML's type registrar finds a base class only by its qualified name.
class ArchiveRowsItem : public qc::ui::ArchiveRowsView {
  Q_OBJECT
  QML_NAMED_ELEMENT(ArchiveRowsView)

 public:
  using ArchiveRowsView::ArchiveRowsView;
};

}  // namespace qc::ui
