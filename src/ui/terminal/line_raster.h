#pragma once
// A line's text runs rasterised into one image, each character on its own column: the glyphs the
// terminal font has are placed one by one at column × cell width, and any other character (wide,
// with combining marks, or from a fallback font) is drawn at its own column, so a fallback font's
// advances never move the characters after it. Bold is weight 700: no bold face of the terminal
// font is shipped, so bold glyphs of a lighter face are emboldened here, their outlines filled and
// stroked wider, as FreeType's synthetic bold does.

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QRawFont>

#include <array>
#include <cstdint>

#include "ui/terminal/grid_layout.h"

namespace qc::ui {

class LineRaster {
 public:
  LineRaster(float cell_width, qreal device_pixel_ratio);

  struct Raster {
    QImage image;     // at the device pixel ratio
    float x = 0;      // where it starts, in the grid's logical pixels
    float width = 0;  // logical
  };
  // The runs of a line; a null image for a line without text.
  Raster rasterize(const LineLayout& line) const;
  // Two lines with equal keys rasterise alike (at this cell width and pixel ratio).
  std::uint64_t key(const LineLayout& line) const;

  float baseline() const { return baseline_; }
  // Whether bold runs are emboldened (their face is lighter than 700).
  bool synthetic_bold() const { return synthetic_bold_; }

 private:
  const QFont& font(bool bold, bool italic) const { return fonts_[(bold ? 1 : 0) + (italic ? 2 : 0)]; }
  const QRawFont& raw(bool bold, bool italic) const { return raw_[(bold ? 1 : 0) + (italic ? 2 : 0)]; }

  float cell_width_;
  qreal dpr_;
  std::array<QFont, 4> fonts_;
  std::array<QRawFont, 4> raw_;
  float baseline_ = 13;
  bool synthetic_bold_ = false;
};

}  // namespace qc::ui
