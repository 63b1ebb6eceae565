#include "ui/changes/diff_line_item.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace qc::transcript {
namespace {

// The diff's monospaced face, as the view's other texts ask for it, and its measures.
struct LineFont {
  QFont font;
  QFontMetricsF metrics{font};
  qreal ascent = metrics.ascent();
  qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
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

void DiffLineItem::paint(QPainter* painter) {
  const LineFont& font = line_font();
  painter->fillRect(QRectF(0, 0, width(), height()), row_.background);
  painter->setFont(font.font);
  const qreal baseline = font.ascent;
  // The numbers right-aligned in their cells (the file's width), the marker 10 px after them and
  // the text 10 px after the marker's cell; a hunk header starts where the numbers would.
  qreal text_x = 12;
  if (row_.numbered) {
    text_x = 12 + (2 * row_.digits + 1) * font.digit + 30;
    painter->setPen(row_.number_color);
    painter->drawText(QPointF(12, baseline), row_.numbers);
    painter->setPen(row_.muted_color);
    painter->drawText(QPointF(text_x - 20, baseline), row_.marker);
  }
  painter->setPen(row_.text_color);
  const qreal room = width() - text_x - 12;
  const bool fits = row_.text.size() * font.digit <= room && plain_ascii(row_.text);
  painter->drawText(QPointF(text_x, baseline), fits ? row_.text : font.metrics.elidedText(row_.text, Qt::ElideRight, room));
}

}  // namespace qc::transcript
