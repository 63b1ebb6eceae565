#pragma once
// What the changes panel's rows bind to, as typed values: a file header with its counts, a diff
// line (or a hunk header across the row), a side-by-side pair and a note ("Binary file", "… 12
// more lines"), each with the colours of its kind in the chosen diff colours.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "git/diff.h"
#include "ui/themes/color.h"

namespace qc::metal {
struct Palette;
}

namespace qc::transcript {

// The background and text colour of a diff line, by its kind; a filler is the empty half of a
// side-by-side pair.
struct DiffLineLook {
  metal::Hsla background, text;
  bool operator==(const DiffLineLook&) const = default;
};
enum class DiffTone : std::uint8_t { Context, Added, Removed, Hunk, Filler };
DiffLineLook diff_line_look(DiffTone tone, DiffColors colors, const metal::Palette& palette);
// The colour of a file's added ("+2") or removed ("−1") count.
metal::Hsla diff_count_color(bool added, DiffColors colors, const metal::Palette& palette);

// The kit icon of a file by its extension: "file-code", "file-text" or "file".
QString file_icon_name(std::string_view path);

// One half of a side-by-side pair.
struct DiffSideView {
  Q_GADGET
  QML_VALUE_TYPE(diffSideView)
  Q_PROPERTY(bool filler MEMBER filler)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString number MEMBER number)
  Q_PROPERTY(QString marker MEMBER marker)
  Q_PROPERTY(QColor background MEMBER background)
  Q_PROPERTY(QColor textColor MEMBER text_color)

 public:
  bool filler = true;
  QString text, number, marker;
  QColor background, text_color;
  bool operator==(const DiffSideView&) const = default;
};

struct DiffRowView {
  Q_GADGET
  QML_VALUE_TYPE(diffRowView)
  Q_PROPERTY(QString kind MEMBER kind)
  Q_PROPERTY(int file MEMBER file)
  Q_PROPERTY(int digits MEMBER digits)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(bool collapsed MEMBER collapsed)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool binary MEMBER binary)
  Q_PROPERTY(QString added MEMBER added)
  Q_PROPERTY(QString removed MEMBER removed)
  Q_PROPERTY(QColor addedColor MEMBER added_color)
  Q_PROPERTY(QColor removedColor MEMBER removed_color)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool numbered MEMBER numbered)
  Q_PROPERTY(QString marker MEMBER marker)
  Q_PROPERTY(QString oldNumber MEMBER old_number)
  Q_PROPERTY(QString newNumber MEMBER new_number)
  // Both number cells in one text: each right-aligned to the file's width, a space between.
  Q_PROPERTY(QString numbers MEMBER numbers)
  Q_PROPERTY(QColor background MEMBER background)
  Q_PROPERTY(QColor textColor MEMBER text_color)
  Q_PROPERTY(qc::transcript::DiffSideView oldSide MEMBER old_side)
  Q_PROPERTY(qc::transcript::DiffSideView newSide MEMBER new_side)
  Q_PROPERTY(QColor pathColor MEMBER path_color)
  Q_PROPERTY(QColor mutedColor MEMBER muted_color)
  Q_PROPERTY(QColor numberColor MEMBER number_color)
  Q_PROPERTY(QColor wellColor MEMBER well_color)
  Q_PROPERTY(bool bodyTop MEMBER body_top)
  Q_PROPERTY(bool bodyBottom MEMBER body_bottom)

 public:
  QString kind;  // "file", "line", "pair" or "note"
  int file = 0;  // the file's index in the diff
  int digits = 1;
  // A file header: its path, icon and counts (none for a binary file).
  QString path;
  bool collapsed = false;
  QString icon;
  bool binary = false;
  QString added, removed;
  QColor added_color, removed_color;
  // A line: its text (a note's too), and for a numbered one (not a hunk header) the numbers and
  // the marker.
  QString text;
  bool numbered = false;
  QString marker, old_number, new_number, numbers;
  QColor background, text_color;
  // A pair: the old and the new half.
  DiffSideView old_side, new_side;
  // The chrome: a header's path, the muted texts (markers, notes, chevrons), the number cells
  // (muted at 70 %) and the well a file's body sits in, rounded at its first and last row.
  QColor path_color, muted_color, number_color, well_color;
  bool body_top = false, body_bottom = false;
  bool operator==(const DiffRowView&) const = default;
};

struct DiffRow;

// The colours of every kind of row for one scheme and palette, worked out once per rebuild.
struct DiffRowLooks {
  DiffRowLooks(DiffColors colors, const metal::Palette& palette);
  DiffColors colors;
  const metal::Palette* palette;
  QColor added_count, removed_count, path, muted, numbers, well;
  QColor background[5], text[5];  // by DiffTone
  QColor on_well[5];              // the backgrounds laid over the well
};

// Row `i` of the rows as the view draws it (a file's body knows its first and last row).
DiffRowView diff_row_view(const std::vector<DiffRow>& rows, std::size_t i, const DiffRowLooks& looks);
// The row's identity across rebuilds: its file, its place in that file and its kind (a header
// that folds counts as another row). `in_file` counts the rows after the file's header.
QString diff_row_key(const std::vector<DiffRow>& rows, std::size_t i, std::size_t in_file);
// The delegate row `i` wants: "file", "line" or "pair" for a row inside a file's body, and "edge"
// for the body's first or last row (a note is always one), which also draws the well's rounded end.
QString diff_row_delegate(const std::vector<DiffRow>& rows, std::size_t i);

QList<DiffRowView> diff_row_views(const std::vector<git::DiffFile>& files, const std::set<std::string>& collapsed,
                                  bool side_by_side, DiffColors colors, const metal::Palette& palette);

}  // namespace qc::transcript
