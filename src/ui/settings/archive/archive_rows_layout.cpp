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

// `text` wrapped at `width`, each line at the top of its `line_height` (as a fixed line height
// places it); answers the line count.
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
    line.setPosition(QPointF(0, lines * line_height));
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
    sections_.clear();
    tops_.clear();
    first_entries_.clear();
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

std::shared_ptr<ArchiveSection> ArchiveRowsLayout::lay_out_section(const SettingsSectionData& head,
                                                                   const std::vector<SettingRowData>& rows,
                                                                   const ArchiveSection* before) {
  const ArchiveFonts& f = fonts();
  auto section = std::make_shared<ArchiveSection>();
  section->rows = head.shared_rows;
  section->title = head.title;
  section->badge = head.leading_badge;
  section->hue = head.leading_hue;
  section->boxes.reserve(rows.size() + 1);
  ArchiveBox h;
  h.kind = ArchiveBox::Kind::Head;
  h.height = kArchiveHeadHeight;
  if (before && !before->boxes.empty() && before->title == head.title && before->badge == head.leading_badge &&
      before->hue == head.leading_hue) {
    h = before->boxes.front();  // the same header, its texts shaped already
  } else {
    if (!head.leading_badge.isEmpty()) {
      h.badge = shape_line(head.leading_badge, f.badge, 16);
      h.badge_width =
          std::max<qreal>(20, std::ceil(QFontMetricsF(f.badge).horizontalAdvance(head.leading_badge)) + 6);
      h.hue = head.leading_hue;
    }
    h.head_title = shape_line(head.title, f.title, kArchiveHeadHeight);
  }
  qreal y = h.height;
  section->boxes.push_back(std::move(h));
  section->card = {y + (rows.empty() ? 0 : 10), y};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const SettingRowData& row = rows[r];
    ArchiveBox b;
    b.kind = ArchiveBox::Kind::Row;
    b.row = int(r);
    b.y = y;
    b.gap = r == 0 ? 10 : 0;
    b.divider = r > 0;
    b.key = row.key.isEmpty() ? row.id : row.key;
    b.revision = row.revision;
    if (row.revision == 0 || !measured_.contains(row.revision)) ++measured_count_;
    b.measured = measure(row);
    b.height = b.gap + (b.divider ? 1 : 0) + b.measured->body_height;
    y += b.height;
    section->boxes.push_back(std::move(b));
  }
  section->card.bottom = y;
  section->height = y;
  return section;
}

int ArchiveRowsLayout::lay_out(const SettingsSectionList& list) {
  // A section handed on unchanged (the same shared rows, which it keeps alive) keeps its layout.
  QHash<const void*, std::shared_ptr<const ArchiveSection>> unchanged;
  QHash<QString, const ArchiveSection*> by_title;  // for a changed section's header
  for (const auto& section : sections_) {
    if (section->rows) unchanged.insert(section->rows.get(), section);
    by_title.insert(section->title, section.get());
  }
  std::vector<std::shared_ptr<const ArchiveSection>> sections;
  sections.reserve(std::size_t(list.count()));
  int laid = 0;
  for (int s = 0; s < list.count(); ++s) {
    const SettingsSectionData& head = list.head(s);
    if (head.shared_rows) {
      const auto it = unchanged.constFind(head.shared_rows.get());
      if (it != unchanged.constEnd() && (*it)->title == head.title && (*it)->badge == head.leading_badge &&
          (*it)->hue == head.leading_hue) {
        sections.push_back(*it);
        continue;
      }
    }
    sections.push_back(lay_out_section(head, list.rows(s), by_title.value(head.title)));
    ++laid;
  }
  sections_ = std::move(sections);
  tops_.resize(sections_.size());
  first_entries_.resize(sections_.size());
  qreal y = 0;
  int entry = 0;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (s > 0) y += gap_;
    tops_[s] = y;
    first_entries_[s] = entry;
    y += sections_[s]->height;
    entry += int(sections_[s]->boxes.size());
  }
  height_ = y;
  // The measures of rows that left go with them.
  if (measured_.size() > qsizetype(entry) * 2) {
    QHash<std::uint64_t, std::shared_ptr<const MeasuredRow>> kept;
    for (const auto& section : sections_)
      for (const ArchiveBox& b : section->boxes)
        if (b.measured && b.revision != 0) kept.insert(b.revision, b.measured);
    measured_ = std::move(kept);
  }
  return laid;
}

ArchiveBox ArchiveRowsLayout::placed(int section, std::size_t box) const {
  ArchiveBox b = sections_[std::size_t(section)]->boxes[box];
  b.y += tops_[std::size_t(section)];
  b.section = section;
  if (b.kind == ArchiveBox::Kind::Head && section > 0) {
    // The page's gap above a section belongs to its header.
    b.y -= gap_;
    b.gap = gap_;
    b.height += gap_;
  }
  return b;
}

template <typename Visit>
void ArchiveRowsLayout::each_between(qreal top, qreal bottom, const Visit& visit) const {
  // The first section ending below `top`.
  std::size_t s = std::size_t(std::upper_bound(tops_.begin(), tops_.end(), top) - tops_.begin());
  if (s > 0) --s;
  for (; s < sections_.size() && tops_[s] - gap_ < bottom; ++s) {
    const ArchiveSection& section = *sections_[s];
    const qreal at = tops_[s];
    const auto first = std::upper_bound(section.boxes.begin(), section.boxes.end(), top - at,
                                        [](qreal y, const ArchiveBox& b) { return y < b.bottom(); });
    for (auto it = first; it != section.boxes.end(); ++it) {
      // Placed: a header reaches up over the gap above its section.
      ArchiveBox b = placed(int(s), std::size_t(it - section.boxes.begin()));
      if (b.y >= bottom) break;
      if (!visit(std::move(b))) return;
    }
  }
}

std::vector<ArchiveBox> ArchiveRowsLayout::between(qreal top, qreal bottom) const {
  std::vector<ArchiveBox> out;
  each_between(top, bottom, [&out](ArchiveBox b) {
    out.push_back(std::move(b));
    return true;
  });
  return out;
}

std::optional<ArchiveBox> ArchiveRowsLayout::box_at(qreal y) const {
  // Asked on every frame while the pointer is over a scrolling page: no list, one copy.
  std::optional<ArchiveBox> found;
  each_between(y, y + 0.5, [&found, y](ArchiveBox b) {
    if (y < b.y || y >= b.bottom()) return true;
    found = std::move(b);
    return false;
  });
  return found;
}

std::optional<ArchiveBox> ArchiveRowsLayout::row_with_key(const QString& key) const {
  for (std::size_t s = 0; s < sections_.size(); ++s)
    for (std::size_t i = 0; i < sections_[s]->boxes.size(); ++i)
      if (sections_[s]->boxes[i].kind == ArchiveBox::Kind::Row && sections_[s]->boxes[i].key == key)
        return placed(int(s), i);
  return std::nullopt;
}

std::optional<ArchiveBox> ArchiveRowsLayout::entry(int index) const {
  if (index < 0 || first_entries_.empty()) return std::nullopt;
  const std::size_t s = std::size_t(std::upper_bound(first_entries_.begin(), first_entries_.end(), index) -
                                    first_entries_.begin()) - 1;
  const std::size_t i = std::size_t(index - first_entries_[s]);
  if (i >= sections_[s]->boxes.size()) return std::nullopt;
  return placed(int(s), i);
}

}  // namespace qc::ui
