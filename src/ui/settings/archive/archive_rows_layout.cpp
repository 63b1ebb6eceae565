#include "ui/settings/archive/archive_rows_layout.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>

#include "ui/metal/metal_button.h"
#include "ui/settings/widgets/settings_rows.h"

namespace qc::ui {
namespace {

// The faces the settings list's rows and headers use.
struct ArchiveFonts {
  QFont title = font(14, QFont::Medium);
  QFont description = font(12, QFont::Normal);
  QFont button = font(13, QFont::Medium);
  QFont badge = [] {
    QFont f = font(9, QFont::Bold);
    f.setFamily(QStringLiteral("Geist Mono"));
    return f;
  }();
  static QFont font(int pixels, QFont::Weight weight) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
  }
};
const ArchiveFonts& fonts() {
  static const ArchiveFonts f;
  return f;
}

constexpr qreal kDescriptionLine = 18;  // the description's fixed line height
constexpr qreal kTitleLine = 20;  // the title line's least height
constexpr qreal kDescriptionMax = 576;

// One line of `text`, its line box `box` high and the text centred in it.
LaidText shape_line(const QString& text, const QFont& font, qreal box) {
  LaidText out;
  if (text.isEmpty()) return out;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  line.setPosition(QPointF(0, std::floor((box - line.height()) / 2)));
  layout.endLayout();
  out.runs = layout.glyphRuns();
  out.width = line.naturalTextWidth();
  return out;
}

// `text` wrapped at `width`, its lines `line_height` apart; answers the line count.
int shape_wrapped(const QString& text, const QFont& font, qreal width, qreal line_height, LaidText& out) {
  if (text.isEmpty()) return 0;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, lines * line_height + std::floor((line_height - line.height()) / 2)));
    out.width = std::max(out.width, line.naturalTextWidth());
    ++lines;
  }
  layout.endLayout();
  out.runs = layout.glyphRuns();
  return lines;
}

}  // namespace

void ArchiveRowsLayout::set_metrics(qreal width, qreal gap, bool narrow) {
  if (width == width_ && gap == gap_ && narrow == narrow_) return;
  // Every row's room changes with the width.
  if (width != width_ || narrow != narrow_) {
    measured_.clear();
    descriptions_.clear();
  }
  width_ = width;
  gap_ = gap;
  narrow_ = narrow;
}

std::shared_ptr<const MeasuredRow> ArchiveRowsLayout::measure(const SettingRowData& row) {
  if (row.revision != 0)
    if (auto it = measured_.constFind(row.revision); it != measured_.constEnd()) return *it;
  const ArchiveFonts& f = fonts();
  auto m = std::make_shared<MeasuredRow>();
  const RowPart* button = nullptr;
  for (const RowPart& part : row.parts)
    if (part.kind == RowPart::Kind::Button) {
      button = &part;
      break;
    }
  if (button) {
    // The design kit's regular button: padding, icon, 6 px, label.
    const metal::ButtonMeasures b = metal::button_measures(metal::MetalButtonSize::Regular);
    const qreal label = std::ceil(QFontMetricsF(f.button).horizontalAdvance(button->label));
    const qreal inner = (button->icon.isEmpty() ? 0 : b.icon_box + (button->label.isEmpty() ? 0 : 6)) + label;
    m->button = QRectF(0, 0, button->label.isEmpty() ? b.height : inner + 2 * b.padding, b.height);
    m->button_label = button->label;
    auto text = button_texts_.find(button->label);
    if (text == button_texts_.end()) text = button_texts_.insert(button->label, shape_line(button->label, f.button, b.height));
    m->button_text = *text;
    m->button_icon = button->icon;
    m->button_disabled = button->disabled;
    m->button_dimmed = button->dimmed;
  }
  const bool with_button = button && !narrow_;
  const qreal labels_width = with_button ? width_ - 64 - m->button.width() : width_ - 32;
  m->icon = row.leading_icon;
  m->icon_size = row.leading_size;
  m->icon_tone = int(row.leading_tone);
  const qreal title_x = m->icon.isEmpty() ? 0 : m->icon_size + 6;
  const qreal room = labels_width - title_x;
  const QFontMetricsF title_metrics(f.title);
  const QString title = title_metrics.horizontalAdvance(row.label) <= room
                            ? row.label
                            : title_metrics.elidedText(row.label, Qt::ElideRight, std::max<qreal>(room, 0));
  m->title = shape_line(title, f.title, kTitleLine);
  const qreal description_width = std::min(kDescriptionMax, labels_width);
  if (!row.description.isEmpty()) {
    auto it = descriptions_.find(row.description);
    if (it == descriptions_.end()) {
      LaidText laid;
      laid.lines = shape_wrapped(row.description, f.description, description_width, kDescriptionLine, laid);
      it = descriptions_.insert(row.description, laid);
    }
    m->description = *it;
    m->description_lines = it->lines;
  }
  const qreal labels_height =
      kTitleLine + (m->description_lines > 0 ? 4 + m->description_lines * kDescriptionLine : 0);
  if (narrow_) {
    m->body_height = 24 + labels_height + (button ? 12 + m->button.height() : 0);
    m->labels_y = 12;
    if (button) m->button.moveTo(16, 12 + labels_height + 12);
  } else {
    const qreal body = std::max(labels_height, button ? m->button.height() : 0);
    m->body_height = 24 + body;
    m->labels_y = 12 + (body - labels_height) / 2;
    if (button) m->button.moveTo(width_ - 16 - m->button.width(), 12 + (body - m->button.height()) / 2);
  }
  if (row.revision != 0) measured_.insert(row.revision, m);
  return m;
}

int ArchiveRowsLayout::lay_out(const SettingsSectionList& list, int from_entry) {
  // From the section of that entry: the entries before it keep their places and measures.
  int section = 0;
  std::size_t keep = 0;
  if (from_entry > 0) {
    const auto at = std::upper_bound(heads_.begin(), heads_.end(), std::size_t(from_entry));
    if (at != heads_.begin()) {
      section = int(at - heads_.begin()) - 1;
      keep = heads_[std::size_t(section)];
    }
  }
  if (section >= list.count()) {
    section = 0;
    keep = 0;
  }
  boxes_.resize(keep);
  heads_.resize(std::size_t(section));
  cards_.resize(std::size_t(section));
  int measured = 0;
  const ArchiveFonts& f = fonts();
  qreal y = keep > 0 ? boxes_.back().bottom() : 0;
  const QFontMetricsF badge_metrics(f.badge);
  for (int s = section; s < list.count(); ++s) {
    const SettingsSectionData& head = list.head(s);
    heads_.push_back(boxes_.size());
    ArchiveBox h;
    h.kind = ArchiveBox::Kind::Head;
    h.section = s;
    h.y = y;
    h.gap = boxes_.empty() ? 0 : gap_;
    h.height = h.gap + 28;
    if (!head.leading_badge.isEmpty()) {
      h.badge = shape_line(head.leading_badge, f.badge, 16);
      h.badge_width = std::max<qreal>(20, std::ceil(badge_metrics.horizontalAdvance(head.leading_badge)) + 6);
      h.hue = head.leading_hue;
    }
    h.head_title = shape_line(head.title, f.title, 28);
    y += h.height;
    boxes_.push_back(std::move(h));
    const std::vector<SettingRowData>& rows = list.rows(s);
    ArchiveCard card{y + (rows.empty() ? 0 : 10), y};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const SettingRowData& row = rows[r];
      ArchiveBox b;
      b.kind = ArchiveBox::Kind::Row;
      b.section = s;
      b.row = int(r);
      b.y = y;
      b.gap = r == 0 ? 10 : 0;
      b.divider = r > 0;
      b.key = row.key.isEmpty() ? row.id : row.key;
      b.revision = row.revision;
      const bool known = row.revision != 0 && measured_.contains(row.revision);
      b.measured = measure(row);
      if (!known) ++measured;
      b.height = b.gap + (b.divider ? 1 : 0) + b.measured->body_height;
      y += b.height;
      boxes_.push_back(std::move(b));
    }
    card.bottom = y;
    cards_.push_back(card);
  }
  // The measures of rows that left go with them.
  if (measured_.size() > qsizetype(boxes_.size()) * 2) {
    QHash<std::uint64_t, std::shared_ptr<const MeasuredRow>> kept;
    for (const ArchiveBox& b : boxes_)
      if (b.measured && b.revision != 0) kept.insert(b.revision, b.measured);
    measured_ = std::move(kept);
  }
  return measured;
}

std::size_t ArchiveRowsLayout::first_below(qreal y) const {
  return std::size_t(std::upper_bound(boxes_.begin(), boxes_.end(), y,
                                      [](qreal at, const ArchiveBox& b) { return at < b.bottom(); }) -
                     boxes_.begin());
}

const ArchiveBox* ArchiveRowsLayout::box_at(qreal y) const {
  const std::size_t i = first_below(y);
  if (i >= boxes_.size() || y < boxes_[i].y) return nullptr;
  return &boxes_[i];
}

std::optional<std::size_t> ArchiveRowsLayout::head_of(int section) const {
  if (section < 0 || std::size_t(section) >= heads_.size()) return std::nullopt;
  return heads_[std::size_t(section)];
}

}  // namespace qc::ui
