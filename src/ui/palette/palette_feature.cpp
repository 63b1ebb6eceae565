#include "ui/palette/palette_feature.h"

#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "ui/palette/palette_commands.h"
#include "ui/palette/palette_overlay.h"
#include "ui/workspace/frame_model.h"

Q_IMPORT_QML_PLUGIN(Quorline_PalettePlugin)

namespace qc::palette {

void PaletteFeature::attach(ui::FeatureHost& host) {
  ui::FrameModel& frame = host.frame();
  // Made now, not when first shown: the keys and the frame's requests open it.
  auto* overlay = new PaletteOverlay(frame, services_, &frame);
  overlay_ = overlay;
  QObject::connect(overlay, &PaletteOverlay::paletteChanged, &frame, &ui::FrameModel::refresh);

  ui::Panel panel;
  panel.id = "palette-backdrop";
  panel.slot = ui::Slot::Overlay;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Palette/PaletteOverlay.qml"));
  panel.make = [overlay](Session*) { return overlay; };
  panel.shown = [overlay](Session*) { return overlay->is_open(); };
  host.add_panel(std::move(panel));

  QObject::connect(&frame, &ui::FrameModel::paletteRequested, overlay, [overlay](const QString& page) {
    overlay->close();
    overlay->openPage(page);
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
  host.on_action<actions::CycleAppearance>([&frame, overlay] {
    if (frame.workspace()) cycle_appearance(*frame.workspace(), overlay->services());
    return true;
  });
}

}  // namespace qc::palette
