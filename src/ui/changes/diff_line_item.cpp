#include "ui/changes/diff_line_item.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QRawFont>
#include <QVarLengthArray>

#include <array>

#include "ui/metal/direct_paint_node.h"

namespace qc::transcript {
namespace {

// The diff's monospaced face, as the view's other texts ask for it, and its measures. Printable
// ASCII is drawn from its glyphs placed one advance apart: what shaping would give in a face
// whose every such character has the digit's advance, without shaping each line again.
struct LineFont {
  QFont font;
  QFontMetricsF metrics{font};
  qreal ascent = metrics.ascent();
  qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
  QRawFont raw = QRawFont::fromFont(font);
  std::array<quint32, 0x7f - 0x20> glyphs{};
  bool monospaced = false;  // every printable ASCII character has a glyph one digit wide
  explicit LineFont(QFont f) : font(std::move(f)) {
    QString ascii;
    for (char16_t c = 0x20; c < 0x7f; ++c) ascii += QChar(c);
    const QList<quint32> indexes = raw.glyphIndexesForString(ascii);
    if (!raw.isValid() || indexes.size() != qsizetype(glyphs.size())) return;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    monospaced = true;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      glyphs[i] = indexes[qsizetype(i)];
      if (glyphs[i] == 0 || advances[qsizetype(i)].x() != digit) monospaced = false;
    }
  }
};
const LineFont& line_font() {
  static const LineFont font{[] {
    QFont f = QGuiApplication::font();
    f.setFamily(QStringLiteral("Geist Mono"));
    f.setPixelSize(12);
    return f;
  }()};
  return font;
}

// Printable ASCII only: in the monospaced face each such character is one digit wide.
bool plain_ascii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

// Draws `text` with its baseline's start at `at`: printable ASCII from the glyphs, anything else
// shaped as usual.
void draw_line_text(QPainter* painter, const LineFont& font, QPointF at, const QString& text) {
  if (!font.monospaced || !plain_ascii(text)) {
    painter->drawText(at, text);
    return;
  }
  QVarLengthArray<quint32, 256> indexes;
  QVarLengthArray<QPointF, 256> positions;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u' ') continue;
    indexes.push_back(font.glyphs[c - 0x20]);
    positions.push_back(QPointF(at.x() + qreal(i) * font.digit, at.y()));
  }
  if (indexes.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(font.raw);
  run.setRawData(indexes.constData(), positions.constData(), int(indexes.size()));
  painter->drawGlyphRun(QPointF(0, 0), run);
}

// The line in `size`, as the item and the software renderer's node both draw it.
void paint_line(QPainter* painter, const DiffRowView& row, QSizeF size) {
  const LineFont& font = line_font();
  painter->fillRect(QRectF(QPointF(0, 0), size), row.background);
  painter->setFont(font.font);
  const qreal baseline = font.ascent;
  // The numbers right-aligned in their cells (the file's width), the marker 10 px after them and
  // the text 10 px after the marker's cell; a hunk header starts where the numbers would.
  qreal text_x = 12;
  if (row.numbered) {
    text_x = 12 + (2 * row.digits + 1) * font.digit + 30;
    painter->setPen(row.number_color);
    draw_line_text(painter, font, QPointF(12, baseline), row.numbers);
    painter->setPen(row.muted_color);
    draw_line_text(painter, font, QPointF(text_x - 20, baseline), row.marker);
  }
  painter->setPen(row.text_color);
  const qreal room = size.width() - text_x - 12;
  const bool fits = row.text.size() * font.digit <= room && plain_ascii(row.text);
  draw_line_text(painter, font, QPointF(text_x, baseline),
                 fits ? row.text : font.metrics.elidedText(row.text, Qt::ElideRight, room));
}

// On the software renderer a line paints straight into the window's frame.
class DirectLineNode : public metal::DirectPaintNode {
 public:
  explicit DirectLineNode(QQuickWindow* window) : DirectPaintNode(window, false) {}
  DiffRowView row;
  QSizeF size;

  // An opaque background covers the whole rectangle, so nothing beneath it needs drawing.
  RenderingFlags flags() const override {
    return row.background.alpha() == 255 ? BoundedRectRendering | OpaqueRendering : BoundedRectRendering;
  }
  QRectF rect() const override { return QRectF(QPointF(0, 0), size); }

 protected:
  void paint(QPainter* painter) override { paint_line(painter, row, size); }
};

}  // namespace

DiffLineItem::DiffLineItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(true);
  connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
}

void DiffLineItem::set_row(const DiffRowView& row) {
  if (row == row_) return;
  row_ = row;
  update();
  emit rowChanged();
}

void DiffLineItem::paint(QPainter* painter) { paint_line(painter, row_, size()); }

QSGNode* DiffLineItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
  if (window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software)
    return QQuickPaintedItem::updatePaintNode(old, data);
  auto* node = old ? static_cast<DirectLineNode*>(old) : new DirectLineNode(window());
  node->row = row_;
  node->size = size();
  node->markDirty(QSGNode::DirtyMaterial);
  return node;
}

}  // namespace qc::transcript
