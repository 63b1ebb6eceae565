#pragma once
// The settings pages' own objects as the settings window's QML names them (their modules have
// no QML module of their own): typed, QML reads what they hold, and qmllint checks it.
#include <QtQml/qqml.h>  // QML_FOREIGN names what qqmlregistration.h leaves out
#include <QtCore/QObject>

#include "ui/settings/diagnostics/diagnostics_page.h"
#include "ui/settings/keybindings/key_bindings_page.h"
#include "ui/settings/licenses/licenses_page.h"
#include "ui/settings/providers/providers_page.h"
#include "ui/settings/widgets/row_part_objects.h"

namespace qc::ui {

struct DiagnosticsPageType {
  Q_GADGET
  QML_FOREIGN(qc::diagnostics::DiagnosticsPage)
  QML_NAMED_ELEMENT(DiagnosticsPage)
  QML_UNCREATABLE("made by the Diagnostics page")
};

struct KeyBindingsPageType {
  Q_GADGET
  QML_FOREIGN(qc::keybindings::KeyBindingsPage)
  QML_NAMED_ELEMENT(KeyBindingsPage)
  QML_UNCREATABLE("made by the Keybindings page")
};

struct LicensesPageType {
  Q_GADGET
  QML_FOREIGN(qc::licenses::LicensesPage)
  QML_NAMED_ELEMENT(LicensesPage)
  QML_UNCREATABLE("made by the Open source licenses page")
};

struct ProvidersPageType {
  Q_GADGET
  QML_FOREIGN(qc::providers::ProvidersPage)
  QML_NAMED_ELEMENT(ProvidersPage)
  QML_UNCREATABLE("made by the Providers page")
};

struct RowPartListType {
  Q_GADGET
  QML_FOREIGN(qc::ui::RowPartList)
  QML_NAMED_ELEMENT(RowPartList)
  QML_UNCREATABLE("made by the settings rows")
};

}  // namespace qc::ui
