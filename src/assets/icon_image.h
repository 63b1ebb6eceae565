#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>

#include "assets/asset_source.h"

class QQmlEngine;

namespace qc {

// Draws an SVG icon at `pixel_size` on a transparent background and tints every
// painted pixel with `tint` (its alpha kept): currentColor outlines and filled marks
// alike take the colour. A null image when the SVG can't be read or the size is empty.
QImage render_icon(const QByteArray& svg, QSize pixel_size, const QColor& tint);

// "image://icon/<asset path>[?color=<colour>]", e.g.
// "image://icon/icons/x.svg?color=%23ff0000": the asset drawn at the requested size
// (24 by 24 when none is given) in the colour (black when none is given).
class IconImageProvider final : public QQuickImageProvider {
 public:
  explicit IconImageProvider(const AssetSource& source);
  QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;

 private:
  const AssetSource* source_;
};

// Installs the "icon" image provider over the application's assets (the Icon item
// of the Quorline.Assets QML module draws through it).
void install_icon_provider(QQmlEngine& engine);
void install_icon_provider(QQmlEngine& engine, const AssetSource& source);

}  // namespace qc
