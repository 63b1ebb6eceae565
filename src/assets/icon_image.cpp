#include "assets/icon_image.h"

#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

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

QImage draw_icon_request(const AssetSource& source, const IconRequest& request) {
  const QString& id = request.id;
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
  const AssetLoad asset = source.load(path);
  if (!asset.has_data()) return {};
  return render_icon(asset.bytes, request.size, tint);
}

void IconsAhead::put(IconRequest request, QImage image) {
  std::lock_guard lock(mutex_);
  drawn_.emplace_back(std::move(request), std::move(image));
}

std::optional<QImage> IconsAhead::take(const IconRequest& request) {
  std::lock_guard lock(mutex_);
  for (auto it = drawn_.begin(); it != drawn_.end(); ++it) {
    if (it->first != request) continue;
    QImage image = std::move(it->second);
    drawn_.erase(it);
    return image;
  }
  return std::nullopt;
}

void IconsAhead::heard(const IconRequest& request, const QImage& image) {
  std::lock_guard lock(mutex_);
  if (!recording_) return;
  const auto same = [&](const HandedIcon& icon) { return icon.request == request; };
  if (std::find_if(recorded_.begin(), recorded_.end(), same) == recorded_.end()) recorded_.push_back({request, image});
}

void IconsAhead::start_recording() {
  std::lock_guard lock(mutex_);
  recording_ = true;
}

std::vector<HandedIcon> IconsAhead::finish() {
  std::lock_guard lock(mutex_);
  recording_ = false;
  drawn_.clear();
  return std::move(recorded_);
}

IconImageProvider::IconImageProvider(const AssetSource& source, std::shared_ptr<IconsAhead> ahead)
    : QQuickImageProvider(QQuickImageProvider::Image), source_(&source), ahead_(std::move(ahead)) {}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requested_size) {
  const IconRequest request{id, effective_size(requested_size)};
  if (size != nullptr) *size = request.size;
  if (!ahead_) return draw_icon_request(*source_, request);
  std::optional<QImage> drawn = ahead_->take(request);
  QImage image = drawn ? std::move(*drawn) : draw_icon_request(*source_, request);
  // A shared copy: the next start keeps the very pixels handed out.
  ahead_->heard(request, image);
  return image;
}

void install_icon_provider(QQmlEngine& engine, std::shared_ptr<IconsAhead> ahead) {
  install_icon_provider(engine, icon_assets(), std::move(ahead));
}

void install_icon_provider(QQmlEngine& engine, const AssetSource& source, std::shared_ptr<IconsAhead> ahead) {
  // The engine owns the provider; a second install replaces the first.
  engine.removeImageProvider(QStringLiteral("icon"));
  engine.addImageProvider(QStringLiteral("icon"), new IconImageProvider(source, std::move(ahead)));
}

}  // namespace qc
