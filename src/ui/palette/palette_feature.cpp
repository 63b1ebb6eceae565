#include "ui/palette/palette_feature.h"

#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "ui/palette/palette_commands.h"
#include "ui/palette/palette_overlay.h"
#include "ui/workspace/window_actions.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_PalettePlugin)

namespace qc::palette {

void PaletteFeature::attach(ui::FeatureHost& host) {
  ui::FeatureHost* h = &host;
  // Made now, not when first shown: the keys and the other features' requests open it.
  overlay_ = std::make_unique<PaletteOverlay>(host, services_);
  PaletteOverlay* overlay = overlay_.get();
  QQmlEngine::setObjectOwnership(overlay, QQmlEngine::CppOwnership);
  QObject::connect(overlay, &PaletteOverlay::paletteChanged, overlay, [h] { h->refresh(); });

  ui::Panel panel;
  panel.id = "palette-backdrop";
  panel.slot = ui::Slot::Overlay;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Palette/PaletteOverlay.qml"));
  panel.make = [overlay](Session*) { return overlay; };
  panel.shown = [overlay](Session*) { return overlay->is_open(); };
  host.add_panel(std::move(panel));

  host.on_action<ui::OpenPalette>([overlay](const ui::OpenPalette& open) {
    overlay->close();
    overlay->openPage(QString::fromStdString(open.page));
    return true;
  });
  host.on_action<actions::ToggleCommandPalette>([overlay] {
    overlay->toggle();
    return true;
  });
  host.on_action<actions::SelectTheme>([overlay] {
    overlay->openPage(QStringLiteral("theme"));
    return true;
  });
  host.on_action<actions::OpenProject>([overlay] {
    overlay->close();
    overlay->openPage(QStringLiteral("new-project"));
    return true;
  });
  host.on_action<actions::CycleAppearance>([h, overlay] {
    if (h->workspace()) cycle_appearance(*h->workspace(), overlay->services());
    return true;
  });
}

}  // namespace qc::palette
