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

// One entry of the page in order: a project's header, then its rows.
struct ArchiveBox {
  enum class Kind : std::uint8_t { Head, Row };
  Kind kind = Kind::Head;
  int section = 0;
  int row = -1;  // in its section, for a row
  qreal y = 0;  // the entry's top on the page, the gap above it included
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

class ArchiveRowsLayout {
 public:
  // The page's width and gap between sections, and whether buttons go under their labels.
  void set_metrics(qreal width, qreal gap, bool narrow);
  // Lays the page out again from the section holding `from_entry` on (the list's entry index:
  // headers and rows in order); what comes before is kept. Answers how many rows were measured.
  int lay_out(const SettingsSectionList& list, int from_entry = 0);

  const std::vector<ArchiveBox>& boxes() const { return boxes_; }
  const std::vector<ArchiveCard>& cards() const { return cards_; }  // by section
  qreal height() const { return boxes_.empty() ? 0 : boxes_.back().bottom(); }
  qreal width() const { return width_; }
  // The first entry reaching below `y` (boxes().size() when none does).
  std::size_t first_below(qreal y) const;
  // The entry under `y`; none when no entry is there.
  const ArchiveBox* box_at(qreal y) const;
  // The first entry of a section.
  std::optional<std::size_t> head_of(int section) const;

 private:
  std::shared_ptr<const MeasuredRow> measure(const SettingRowData& row);

  qreal width_ = 896;
  qreal gap_ = 32;
  bool narrow_ = false;
  std::vector<ArchiveBox> boxes_;
  std::vector<ArchiveCard> cards_;
  std::vector<std::size_t> heads_;  // by section, into boxes_
  // The measures of the shown rows by revision (rows without one are measured every time).
  QHash<std::uint64_t, std::shared_ptr<const MeasuredRow>> measured_;
  // Texts shaped in this layout's fonts, by text: most descriptions repeat.
  QHash<QString, LaidText> descriptions_;
  QHash<QString, LaidText> button_texts_;
};

}  // namespace qc::ui
