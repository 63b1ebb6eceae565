#pragma once
// The Archive page laid out whole, as its drawn view shows it: every project's header and every
// archived thread's row with its place on the page, its texts shaped and cut to their room, and
// its button's box. Measured when the rows change, never while painting or scrolling; a change
// lays out again from its project on, measuring only the rows whose revision is new.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QGlyphRun>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qc::ui {

class SettingsSectionList;
struct SettingRowData;
struct SettingsSectionData;

// Shaped text: glyph runs placed from the text's own top left.
struct LaidText {
  QList<QGlyphRun> runs;
  qreal width = 0;
  int lines = 1;
};

// What a row shows, measured once per revision and width.
struct MeasuredRow {
  LaidText title;  // cut with "…" to its room
  LaidText description;  // wrapped, its lines 18 px apart
  int description_lines = 0;
  QString icon;  // the leading icon, empty for none
  int icon_size = 12;
  int icon_tone = 2;  // RowPart::Tone
  qreal labels_y = 0;  // the label column's top below the row's body top
  qreal body_height = 0;  // the row's height under its divider
  // The button (none when its width is 0), from the row's body top left.
  QRectF button;
  QString button_label;
  LaidText button_text;  // centred in the button's height
  QString button_icon;
  bool button_disabled = false;
  bool button_dimmed = false;
};

// One entry of the page in order: a project's header, then its rows. Kept in its section with
// `y` from the section's top; placed (`ArchiveRowsLayout::placed`), `y` is from the page's top and
// `section` is the section's place in the list now.
// A project header's height on the page.
inline constexpr qreal kArchiveHeadHeight = 28;

struct ArchiveBox {
  enum class Kind : std::uint8_t { Head, Row };
  Kind kind = Kind::Head;
  int section = 0;
  int row = -1;  // in its section, for a row
  qreal y = 0;  // the entry's top, the gap above it included
  qreal height = 0;
  qreal gap = 0;  // above what it draws
  bool divider = false;  // a row that is not its card's first
  // A header's badge and title.
  LaidText badge;
  qreal badge_width = 0;
  int hue = 0;
  LaidText head_title;
  // A row's measures (shared between renders that did not change it).
  std::shared_ptr<const MeasuredRow> measured;
  QString key;  // the row's thread, for the rows the reader of the screen follows
  std::uint64_t revision = 0;

  qreal top() const { return y + gap; }  // where it starts drawing
  qreal body_top() const { return y + gap + (divider ? 1 : 0); }
  qreal bottom() const { return y + height; }
};

// A section's card, from its first row's top to its last row's bottom.
struct ArchiveCard {
  qreal top = 0, bottom = 0;
};

// One section laid out, from its own top.
struct ArchiveSection {
  std::vector<ArchiveBox> boxes;  // its header, then its rows
  ArchiveCard card;
  qreal height = 0;
  // What it was laid out from: a section handed on unchanged (the same shared rows and header)
  // keeps its layout.
  std::shared_ptr<const std::vector<SettingRowData>> rows;
  QString title, badge;
  int hue = 0;
};

class ArchiveRowsLayout {
 public:
  // The page's width and gap between sections, and whether buttons go under their labels.
  void set_metrics(qreal width, qreal gap, bool narrow);
  // Lays the page out again; every section handed on unchanged keeps its layout. Answers how
  // many sections were laid out again.
  int lay_out(const SettingsSectionList& list);
  // No page: its sections go, the texts shaped for them stay for when it shows again.
  void clear() {
    sections_.clear();
    tops_.clear();
    first_entries_.clear();
    height_ = 0;
  }

  int section_count() const { return int(sections_.size()); }
  const ArchiveSection& section(int s) const { return *sections_[std::size_t(s)]; }
  qreal section_top(int s) const { return tops_[std::size_t(s)]; }
  qreal height() const { return height_; }
  qreal width() const { return width_; }
  // A box placed on the page.
  ArchiveBox placed(int section, std::size_t box) const;
  // The boxes reaching into [top, bottom), placed, in order.
  std::vector<ArchiveBox> between(qreal top, qreal bottom) const;
  // The entry under `y`; none when no entry is there.
  std::optional<ArchiveBox> box_at(qreal y) const;
  // The row with this key.
  std::optional<ArchiveBox> row_with_key(const QString& key) const;
  // The list's entry of this index (headers and rows in order).
  std::optional<ArchiveBox> entry(int index) const;
  // Rows measured since the layout was made (a test's view of what a change measured).
  int measured_rows() const { return measured_count_; }

 private:
  std::shared_ptr<const MeasuredRow> measure(const SettingRowData& row);
  // Hands each box reaching into [top, bottom), placed, in order, until `visit` answers false.
  template <typename Visit>
  void each_between(qreal top, qreal bottom, const Visit& visit) const;
  // `before` is the section's last layout, if any: its header's shaped texts are taken again.
  std::shared_ptr<ArchiveSection> lay_out_section(const SettingsSectionData& head,
                                                  const std::vector<SettingRowData>& rows,
                                                  const ArchiveSection* before);

  qreal width_ = 896;
  qreal gap_ = 32;
  bool narrow_ = false;
  std::vector<std::shared_ptr<const ArchiveSection>> sections_;
  std::vector<qreal> tops_;  // by section
  std::vector<int> first_entries_;  // by section: its header's entry index
  qreal height_ = 0;
  int measured_count_ = 0;
  // The measures of the shown rows by revision (rows without one are measured every time).
  QHash<std::uint64_t, std::shared_ptr<const MeasuredRow>> measured_;
  // Texts shaped in this layout's fonts, by text: most descriptions repeat.
  QHash<QString, LaidText> descriptions_;
  QHash<QString, LaidText> button_texts_;
};

}  // namespace qc::ui
