#pragma once
// A long box paints the same column (or row) again and again away from its corners. On the
// software path such a box is rasterised shortened to its corners plus a narrow uniform strip,
// and the strip is stretched back over the length when drawn. Every box of one look and one
// height then shares one small image whatever its width (a transcript's bubbles, a sidebar's
// buttons), so scrolling rasterises next to nothing and the cache stays small.
#include <QRectF>
#include <QSize>
#include <vector>

class QImage;

#include "ui/metal/box_paint.h"

namespace qc::metal {

struct BoxPatch {
  BoxParams raster;  // the box that is rasterised: the item's own when nothing is cut
  // Whole logical pixels cut out of the width and the height.
  float cut_x = 0, cut_y = 0;
  // The uniform strip of the rasterised image, in device pixels: [col0, col1) and [row0, row1).
  int col0 = 0, col1 = 0, row0 = 0, row1 = 0;
};

// How to paint `params` at `device_pixel_ratio`. Only whole ratios are cut, where the pieces
// meet on whole device pixels.
BoxPatch plan_patch(const BoxParams& params, float device_pixel_ratio);

struct PatchPiece {
  QRectF source;  // device pixels of the rasterised image
  QRectF target;  // item coordinates
  bool stretched = false;
  bool opaque = false;  // drawn from the opaque copy of the image's interior
};

// The pieces that draw the rasterised image of `patch` (of `image_px` device pixels) over the
// whole painted area of the item: one piece when nothing is cut, else up to nine.
std::vector<PatchPiece> patch_pieces(const BoxPatch& patch, QSize image_px, float device_pixel_ratio);

// The whole box of `patch` from `image`, its rasterised image: the strips copied out over the
// cut, the same pixels the pieces draw. A large box is drawn from it in one piece: the renderer
// then copies pixels row by row instead of scaling a strip pixel by pixel on every repaint.
QImage expand_patch(const BoxPatch& patch, const QImage& image, float device_pixel_ratio);

// The largest rectangle about the centre of `image` whose every pixel is fully opaque, in
// device pixels; empty when there is none worth drawing apart.
QRect opaque_interior(const QImage& image);

// Rows [from, to) of an image's interior that are all one colour (premultiplied ARGB).
struct ColorRun {
  int from = 0, to = 0;
  unsigned color = 0;
};

struct InteriorRows {
  QRect area;  // device pixels of the image; empty: none
  std::vector<ColorRun> runs;  // its rows, top to bottom
};

// The widest part of `hole` (an opaque rectangle of `image`) about its centre, of its whole
// height, in which every row is one colour (a panel's vertical gradient or a solid fill, away
// from the lights and shades along its sides), as runs of rows; none when that part is narrow
// or the runs would be more than `most`. Drawn as flat colours, such an interior costs a
// software rasteriser a fraction of sampling its image, for the same pixels.
InteriorRows uniform_rows(const QImage& image, const QRect& hole, int most = 256);

// `whole` (a piece over the whole image, nothing stretched) cut into the rectangle `hole` of
// its source, marked opaque (its source then in a copy of just that rectangle), and up to four
// translucent bands around it.
std::vector<PatchPiece> split_around(const PatchPiece& whole, const QRect& hole);

}  // namespace qc::metal
