#include "ui/terminal/line_raster.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <cmath>
#include <string_view>
#include <vector>

#include "ui/terminal/terminal_palette.h"
#include "ui/terminal/terminal_view.h"

namespace qc::ui {

namespace {

// Decodes one code point of UTF-8 at `at`, moving past it; U+FFFD for a broken sequence.
char32_t next_code_point(std::string_view s, std::size_t& at) {
  const auto b0 = static_cast<unsigned char>(s[at++]);
  if (b0 < 0x80) return b0;
  const int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || at + static_cast<std::size_t>(extra) > s.size()) return 0xFFFD;
  char32_t c = b0 & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) c = (c << 6) | (static_cast<unsigned char>(s[at++]) & 0x3F);
  return c;
}

// A character that belongs to the one before it on the same cell (combining marks, joiners,
// variation selectors).
bool joins_previous(char32_t c) {
  if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;
  const auto cat = QChar::category(c);
  return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The font's glyph for a character; 0 when it has none.
quint32 glyph_of(const QRawFont& raw, char32_t c) {
  QChar units[2];
  int count = 1;
  if (c >= 0x10000) {
    units[0] = QChar(QChar::highSurrogate(c));
    units[1] = QChar(QChar::lowSurrogate(c));
    count = 2;
  } else {
    units[0] = QChar(static_cast<char16_t>(c));
  }
  quint32 indexes[2] = {0, 0};
  int found = 2;
  if (!raw.glyphIndexesForChars(units, count, indexes, &found) || found < 1) return 0;
  return indexes[0];
}

// The weight class of a face (its OS/2 table), 400 when it has none.
int face_weight(const QRawFont& raw) {
  const QByteArray os2 = raw.fontTable("OS/2");
  if (os2.size() < 6) return 400;
  return (static_cast<unsigned char>(os2[4]) << 8) | static_cast<unsigned char>(os2[5]);
}

// FreeType's synthetic bold widens the outline by a 24th of the em.
constexpr qreal kEmboldenPerEm = 1.0 / 24;

void mix(std::uint64_t& h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

}  // namespace

LineRaster::LineRaster(float cell_width, qreal device_pixel_ratio) : cell_width_(cell_width), dpr_(device_pixel_ratio) {
  for (int i = 0; i < 4; ++i) {
    QFont f(QStringLiteral("Geist Mono"));
    f.setPixelSize(12);
    f.setBold(i & 1);
    f.setItalic(i & 2);
    f.setHintingPreference(QFont::PreferNoHinting);
    fonts_[static_cast<std::size_t>(i)] = f;
    raw_[static_cast<std::size_t>(i)] = QRawFont::fromFont(f);
  }
  synthetic_bold_ = raw_[1].isValid() && face_weight(raw_[1]) < 600;
  const QFontMetricsF m(fonts_[0]);
  baseline_ = static_cast<float>(std::round((kTerminalLineHeight - (m.ascent() + m.descent())) / 2 + m.ascent()));
}

std::uint64_t LineRaster::key(const LineLayout& line) const {
  std::uint64_t h = std::hash<float>{}(cell_width_);
  mix(h, std::hash<qreal>{}(dpr_));
  for (const TextRun& r : line.runs) {
    mix(h, std::hash<std::string_view>{}(r.text));
    mix(h, static_cast<std::uint64_t>(r.column) << 32 | static_cast<std::uint32_t>(r.columns));
    const auto& c = r.foreground;
    mix(h, std::uint64_t{c.r} << 24 | std::uint64_t{c.g} << 16 | std::uint64_t{c.b} << 8 |
               static_cast<std::uint64_t>(std::lround(c.alpha * 255)));
    mix(h, (r.wide ? 1u : 0u) | (r.bold ? 2u : 0u) | (r.italic ? 4u : 0u) | (r.underline ? 8u : 0u) |
               (r.strike ? 16u : 0u));
  }
  return h;
}

LineRaster::Raster LineRaster::rasterize(const LineLayout& line) const {
  Raster out;
  if (line.runs.empty()) return out;
  const TextRun& first = line.runs.front();
  const TextRun& last = line.runs.back();
  // A cell of room on each side for glyphs that reach past their cells (italics, wide fallbacks).
  const float x0 = std::floor(first.column * cell_width_ - cell_width_);
  const float x1 = std::ceil((last.column + last.columns) * cell_width_ + cell_width_);
  out.x = x0;
  out.width = x1 - x0;
  out.image = QImage(static_cast<int>(std::ceil(out.width * dpr_)), static_cast<int>(std::ceil(kTerminalLineHeight * dpr_)),
                     QImage::Format_ARGB32_Premultiplied);
  out.image.setDevicePixelRatio(dpr_);
  out.image.fill(Qt::transparent);
  QPainter p(&out.image);
  p.setRenderHint(QPainter::TextAntialiasing);
  std::vector<quint32> glyphs;
  std::vector<QPointF> positions;
  for (const TextRun& run : line.runs) {
    const QColor color = terminal_qcolor(run.foreground);
    const QRawFont& face = raw(run.bold, run.italic);
    glyphs.clear();
    positions.clear();
    p.setPen(color);
    p.setFont(font(run.bold, run.italic));
    std::string_view text = run.text;
    int column = run.column;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t begin = at;
      const char32_t c = next_code_point(text, at);
      while (at < text.size()) {
        std::size_t peek = at;
        if (!joins_previous(next_code_point(text, peek))) break;
        at = peek;
      }
      const float x = column * cell_width_ - x0;
      const int span = run.wide ? 2 : 1;
      column += span;
      if (c == ' ' && at - begin == 1) continue;
      // One character alone on its cell: the terminal font's own glyph when it has one.
      const bool alone = at - begin == utf8_length(c);
      const quint32 glyph = alone && !run.wide && face.isValid() ? glyph_of(face, c) : 0;
      if (glyph != 0) {
        glyphs.push_back(glyph);
        positions.emplace_back(x, baseline_);
        continue;
      }
      // Anything else is drawn by the text system, which may take a fallback font, at its column;
      // a wide character centred on its two cells.
      const QString cluster = QString::fromUtf8(text.data() + begin, static_cast<qsizetype>(at - begin));
      float at_x = x;
      if (run.wide) {
        const qreal advance = QFontMetricsF(p.font()).horizontalAdvance(cluster);
        at_x = x + static_cast<float>((span * cell_width_ - advance) / 2);
      }
      p.drawText(QPointF(at_x, baseline_), cluster);
    }
    if (!glyphs.empty() && run.bold && synthetic_bold_) {
      QPainterPath outlines;
      for (std::size_t i = 0; i < glyphs.size(); ++i)
        outlines.addPath(face.pathForGlyph(glyphs[i]).translated(positions[i]));
      p.save();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(color, face.pixelSize() * kEmboldenPerEm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(color);
      p.drawPath(outlines);
      p.restore();
    } else if (!glyphs.empty()) {
      QGlyphRun g;
      g.setRawFont(face);
      g.setGlyphIndexes(QList<quint32>(glyphs.begin(), glyphs.end()));
      g.setPositions(QList<QPointF>(positions.begin(), positions.end()));
      p.drawGlyphRun(QPointF(0, 0), g);
    }
    const float left = run.column * cell_width_ - x0, width = run.columns * cell_width_;
    if (run.underline) p.fillRect(QRectF(left, baseline_ + 2, width, 1), color);
    if (run.strike) p.fillRect(QRectF(left, baseline_ - 4, width, 1), color);
  }
  return out;
}

}  // namespace qc::ui
