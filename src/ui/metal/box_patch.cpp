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

}  // namespace qc::metal
