#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "assets/asset_source.h"

class QQmlEngine;

namespace qc {

// Draws an SVG icon at `pixel_size` on a transparent background and tints every
// painted pixel with `tint` (its alpha kept): currentColor outlines and filled marks
// alike take the colour. A null image when the SVG can't be read or the size is empty.
QImage render_icon(const QByteArray& svg, QSize pixel_size, const QColor& tint);

// One request of the provider: the id ("icons/x.svg?color=%23ff0000") and the pixel size.
struct IconRequest {
  QString id;
  QSize size;
  bool operator==(const IconRequest&) const = default;
};

// A request and the image the provider handed out for it (null when there is no such asset).
struct HandedIcon {
  IconRequest request;
  QImage image;
};

// What the provider hands out for `request`: the asset its id names drawn at the size in its
// colour. Any thread.
QImage draw_icon_request(const AssetSource& source, const IconRequest& request);

// Icons drawn ahead by other threads (those a start asks for, drawn while its window's QML
// compiles), which the provider takes instead of drawing them again; and, while recording is on,
// the requests the provider answered, in their order, with what it handed out. Every member may be
// called from any thread.
class IconsAhead {
 public:
  void put(IconRequest request, QImage image);
  // The image drawn ahead for `request`, once: QQuickPixmap keeps what it was given.
  std::optional<QImage> take(const IconRequest& request);
  void heard(const IconRequest& request, const QImage& image);
  void start_recording();
  // Stops recording and drops what was drawn and never asked for; returns the requests heard,
  // each with the image handed out the first time.
  std::vector<HandedIcon> finish();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<IconRequest, QImage>> drawn_;
  bool recording_ = false;
  std::vector<HandedIcon> recorded_;
};

// "image://icon/<asset path>[?color=<colour>]", e.g.
// "image://icon/icons/x.svg?color=%23ff0000": the asset drawn at the requested size
// (24 by 24 when none is given) in the colour (black when none is given).
class IconImageProvider final : public QQuickImageProvider {
 public:
  explicit IconImageProvider(const AssetSource& source, std::shared_ptr<IconsAhead> ahead = {});
  QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;

 private:
  const AssetSource* source_;
  std::shared_ptr<IconsAhead> ahead_;
};

// Installs the "icon" image provider over the application's assets (the Icon item
// of the Quorline.Assets QML module draws through it).
void install_icon_provider(QQmlEngine& engine, std::shared_ptr<IconsAhead> ahead = {});
void install_icon_provider(QQmlEngine& engine, const AssetSource& source, std::shared_ptr<IconsAhead> ahead = {});

}  // namespace qc
