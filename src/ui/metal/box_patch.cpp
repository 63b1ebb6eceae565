#include "ui/metal/box_patch.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qc::metal {
namespace {

// Logical pixels of uniform strip kept on each side of the cut, and the least cut worth making.
constexpr float kSlack = 4;
constexpr float kMinCut = 8;
// Device pixels of the least interior worth drawing apart.
constexpr int kMinInterior = 64;

float cut_of(float size, BoxEnds e) {
  const float n = std::floor(size - (std::ceil(e.lo) + std::ceil(e.hi) + 2 * kSlack));
  return n >= kMinCut ? n : 0;
}

// The shortened box must keep every corner as it was: a radius clamped to a shorter side
// would change the corners.
bool same_corners(const PreparedBox& a, const PreparedBox& b) {
  if (a.radius != b.radius || a.outer.size() != b.outer.size() || a.inset.size() != b.inset.size()) return false;
  for (std::size_t i = 0; i < a.outer.size(); ++i)
    if (a.outer[i].radius != b.outer[i].radius) return false;
  for (std::size_t i = 0; i < a.inset.size(); ++i)
    if (a.inset[i].radius != b.inset[i].radius) return false;
  return true;
}

}  // namespace

BoxPatch plan_patch(const BoxParams& params, float dpr) {
  BoxPatch patch;
  patch.raster = params;
  if (!(dpr >= 1) || std::round(dpr) != dpr) return patch;
  const PreparedBox full = prepare_box(params);
  // A gradient changes along its own direction: only the other axis may be cut.
  const bool solid = !full.has_fill || full.fill_from == full.fill_to;
  const bool flat_x = solid || std::fabs(full.gx) * full.width < 1e-4f;
  const bool flat_y = solid || std::fabs(full.gy) * full.height < 1e-4f;
  const BoxEnds ex = changing_ends(full, BoxAxis::x);
  const BoxEnds ey = changing_ends(full, BoxAxis::y);
  const float cut_x = flat_x ? cut_of(full.width, ex) : 0;
  const float cut_y = flat_y ? cut_of(full.height, ey) : 0;
  if (cut_x == 0 && cut_y == 0) return patch;

  BoxParams shortened = params;
  shortened.width -= cut_x;
  shortened.height -= cut_y;
  const PreparedBox small = prepare_box(shortened);
  if (!same_corners(full, small)) return patch;

  patch.raster = shortened;
  patch.cut_x = cut_x;
  patch.cut_y = cut_y;
  // The uniform strip of the shortened image, between the ends, in device pixels.
  if (cut_x > 0) {
    patch.col0 = int(std::ceil((small.margin_left + ex.lo) * dpr));
    patch.col1 = int(std::floor((small.margin_left + small.width - ex.hi) * dpr));
  }
  if (cut_y > 0) {
    patch.row0 = int(std::ceil((small.margin_top + ey.lo) * dpr));
    patch.row1 = int(std::floor((small.margin_top + small.height - ey.hi) * dpr));
  }
  return patch;
}

std::vector<PatchPiece> patch_pieces(const BoxPatch& patch, QSize image_px, float dpr) {
  const PreparedBox box = prepare_box(patch.raster);
  const float left = -float(box.margin_left), top = -float(box.margin_top);
  // One axis as segments of (source from, source to, stretch added to the target).
  struct Segment {
    int from, to;
    float grow;
  };
  auto segments = [](int length, float cut, int strip0, int strip1) {
    std::vector<Segment> s;
    if (cut <= 0 || strip1 - strip0 < 2) {
      s.push_back({0, length, 0});
    } else {
      s.push_back({0, strip0, 0});
      s.push_back({strip0, strip1, cut});
      s.push_back({strip1, length, 0});
    }
    return s;
  };
  const auto xs = segments(image_px.width(), patch.cut_x, patch.col0, patch.col1);
  const auto ys = segments(image_px.height(), patch.cut_y, patch.row0, patch.row1);
  std::vector<PatchPiece> pieces;
  float ty = top;
  for (const Segment& y : ys) {
    const float h = (y.to - y.from) / dpr + y.grow;
    float tx = left;
    for (const Segment& x : xs) {
      const float w = (x.to - x.from) / dpr + x.grow;
      if (x.to > x.from && y.to > y.from)
        pieces.push_back({QRectF(x.from, y.from, x.to - x.from, y.to - y.from), QRectF(tx, ty, w, h),
                          x.grow > 0 || y.grow > 0});
      tx += w;
    }
    ty += h;
  }
  return pieces;
}

QImage expand_patch(const BoxPatch& patch, const QImage& image, float dpr) {
  const std::vector<PatchPiece> pieces = patch_pieces(patch, image.size(), dpr);
  if (pieces.size() < 2) return image;
  const QPointF origin = pieces.front().target.topLeft();
  QRectF whole;
  for (const PatchPiece& p : pieces) whole |= p.target;
  QImage out(int(std::lround(whole.width() * dpr)), int(std::lround(whole.height() * dpr)),
             QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const PatchPiece& p : pieces) {
    const QRectF target((p.target.x() - origin.x()) * dpr, (p.target.y() - origin.y()) * dpr, p.target.width() * dpr,
                        p.target.height() * dpr);
    painter.drawImage(target, image, p.source);
  }
  painter.end();
  out.setDevicePixelRatio(image.devicePixelRatio());
  return out;
}

QRect opaque_interior(const QImage& image) {
  if (image.isNull() || !image.hasAlphaChannel()) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = argb.width(), h = argb.height();
  const auto opaque = [&](int x, int y) { return qAlpha(reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x]) == 255; };
  // Runs of opaque pixels through the centre, then inward until every pixel of the rectangle
  // is opaque (rounded corners cut into it).
  int x0 = w / 2, x1 = w / 2, y0 = h / 2, y1 = h / 2;
  if (!opaque(x0, y0)) return {};
  while (x0 > 0 && opaque(x0 - 1, h / 2)) --x0;
  while (x1 < w && opaque(x1, h / 2)) ++x1;
  while (y0 > 0 && opaque(w / 2, y0 - 1)) --y0;
  while (y1 < h && opaque(w / 2, y1)) ++y1;
  const auto row_opaque = [&](int y) {
    for (int x = x0; x < x1; ++x)
      if (!opaque(x, y)) return false;
    return true;
  };
  const auto column_opaque = [&](int x) {
    for (int y = y0; y < y1; ++y)
      if (!opaque(x, y)) return false;
    return true;
  };
  for (bool moved = true; moved && x1 - x0 > 2 && y1 - y0 > 2;) {
    moved = false;
    if (!row_opaque(y0)) ++y0, moved = true;
    if (!row_opaque(y1 - 1)) --y1, moved = true;
    if (!column_opaque(x0)) ++x0, moved = true;
    if (!column_opaque(x1 - 1)) --x1, moved = true;
  }
  // Small interiors are not worth the extra pieces.
  if (x1 - x0 < kMinInterior || y1 - y0 < kMinInterior) return {};
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

InteriorRows uniform_rows(const QImage& image, const QRect& hole, int most) {
  if (hole.isEmpty() || !image.rect().contains(hole)) return {};
  const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int centre = hole.left() + hole.width() / 2;
  int x0 = hole.left(), x1 = hole.right();  // the columns every row so far is uniform over
  std::vector<ColorRun> runs;
  for (int y = hole.top(); y <= hole.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    const QRgb c = row[centre];
    int lo = centre, hi = centre;
    while (lo > x0 && row[lo - 1] == c) --lo;
    while (hi < x1 && row[hi + 1] == c) ++hi;
    x0 = lo;
    x1 = hi;
    if (x1 - x0 + 1 < kMinInterior) return {};
    if (!runs.empty() && runs.back().color == c) {
      runs.back().to = y - hole.top() + 1;
      continue;
    }
    if (int(runs.size()) == most) return {};
    runs.push_back({y - hole.top(), y - hole.top() + 1, c});
  }
  return {QRect(x0, hole.top(), x1 - x0 + 1, hole.height()), std::move(runs)};
}

std::vector<PatchPiece> split_around(const PatchPiece& whole, const QRect& hole) {
  if (hole.isEmpty()) return {whole};
  const QRectF src = whole.source;
  const double sx = whole.target.width() / src.width(), sy = whole.target.height() / src.height();
  const auto piece = [&](QRectF s, bool opaque) {
    const QRectF t(whole.target.x() + (s.x() - src.x()) * sx, whole.target.y() + (s.y() - src.y()) * sy,
                   s.width() * sx, s.height() * sy);
    return PatchPiece{s, t, false, opaque};
  };
  const QRectF h(hole);
  std::vector<PatchPiece> out;
  if (h.top() > src.top()) out.push_back(piece(QRectF(src.left(), src.top(), src.width(), h.top() - src.top()), false));
  if (h.bottom() < src.bottom())
    out.push_back(piece(QRectF(src.left(), h.bottom(), src.width(), src.bottom() - h.bottom()), false));
  if (h.left() > src.left()) out.push_back(piece(QRectF(src.left(), h.top(), h.left() - src.left(), h.height()), false));
  if (h.right() < src.right())
    out.push_back(piece(QRectF(h.right(), h.top(), src.right() - h.right(), h.height()), false));
  PatchPiece inner = piece(h, true);
  inner.source.moveTopLeft({0, 0});  // in the interior's own copy
  out.push_back(inner);
  return out;
}

}  // namespace qc::metal
