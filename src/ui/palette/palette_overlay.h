#pragma once
// The command palette as the window hosts it: at most one open at a time over the whole window,
// made afresh on the page it opens on, and closed by the host whatever the palette was done with.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "ui/palette/command_palette.h"
#include "ui/palette/palette_services.h"

namespace qc::ui {
class FeatureHost;
}

namespace qc::palette {

class PaletteOverlay : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PaletteOverlayModel)  // the view is PaletteOverlay.qml
  QML_UNCREATABLE("made by the palette feature")
  Q_PROPERTY(qc::palette::CommandPalette* palette READ palette NOTIFY paletteChanged)
  Q_PROPERTY(bool open READ is_open NOTIFY paletteChanged)

 public:
  // `services` are the palette's own (the settings store's by default); the host's part is added.
  PaletteOverlay(ui::FeatureHost& host, PaletteServices services, QObject* parent = nullptr);
  ~PaletteOverlay() override;

  bool is_open() const { return palette_ != nullptr; }
  CommandPalette* palette() const { return palette_.get(); }
  const PaletteServices& services() const { return services_; }

  // Opens a fresh palette on the page, in place of one still open.
  void open(PalettePage page);
  // "main", "theme", "new-thread" or "new-project".
  Q_INVOKABLE void openPage(const QString& page);
  Q_INVOKABLE void close();
  void toggle();

 signals:
  void paletteChanged();

 private:
  struct Later {
    void operator()(QObject* o) const {
      if (o) o->deleteLater();
    }
  };
  ui::FeatureHost* host_ = nullptr;
  PaletteServices services_;
  std::unique_ptr<CommandPalette, Later> palette_;
};

// The features' palette commands as the root page's rows.
FeatureRows feature_rows(ui::FeatureHost& host);

}  // namespace qc::palette
