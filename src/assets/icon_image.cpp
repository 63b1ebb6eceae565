#include "assets/icon_image.h"

#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

#include "assets/icon_assets.h"

namespace qc {

namespace {

constexpr int kDefaultIconSize = 24;

QSize effective_size(const QSize& requested) {
  int w = requested.width();
  int h = requested.height();
  if (w <= 0 && h <= 0) return {kDefaultIconSize, kDefaultIconSize};
  if (w <= 0) w = h;
  if (h <= 0) h = w;
  return {w, h};
}

}  // namespace

QImage render_icon(const QByteArray& svg, QSize pixel_size, const QColor& tint) {
  if (pixel_size.isEmpty()) return {};
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return {};
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);

  QImage image(pixel_size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixel_size)));
  // The drawing's coverage becomes the tint's coverage.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), tint);
  painter.end();
  return image;
}

IconImageProvider::IconImageProvider(const AssetSource& source)
    : QQuickImageProvider(QQuickImageProvider::Image), source_(&source) {}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requested_size) {
  const qsizetype query_at = id.indexOf(u'?');
  const QString path = QUrl::fromPercentEncoding(id.left(query_at < 0 ? id.size() : query_at).toUtf8());
  QColor tint(Qt::black);
  if (query_at >= 0) {
    const QUrlQuery query(id.mid(query_at + 1));
    const QString color = query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
    if (!color.isEmpty()) {
      const QColor parsed = QColor::fromString(color);
      if (parsed.isValid()) tint = parsed;
    }
  }

  const QSize pixel_size = effective_size(requested_size);
  if (size != nullptr) *size = pixel_size;
  const AssetLoad asset = source_->load(path);
  if (!asset.has_data()) return {};
  return render_icon(asset.bytes, pixel_size, tint);
}

void install_icon_provider(QQmlEngine& engine) { install_icon_provider(engine, icon_assets()); }

void install_icon_provider(QQmlEngine& engine, const AssetSource& source) {
  // The engine owns the provider; a second install replaces the first.
  engine.removeImageProvider(QStringLiteral("icon"));
  engine.addImageProvider(QStringLiteral("icon"), new IconImageProvider(source));
}

}  // namespace qc
