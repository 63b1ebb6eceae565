#pragma once
// The plain list's other rows as their views draw them: a draft, a shelf's header, a search hit,
// and the notes ("Show 3 more", the empty states, the grouped list's "Show more"). The model
// fills the facts, the `dress_*` functions the looks.

#include <QtQml/qqmlregistration.h>
#include <QString>

#include "ui/sidebar/row_parts.h"

namespace qc::sidebar {

// A small row's look at rest, under the pointer or under a dragged thread it would take.
struct RowLook {
  Q_GADGET
  QML_VALUE_TYPE(rowLook)
  Q_PROPERTY(qc::sidebar::Tone face MEMBER face)
  Q_PROPERTY(qc::sidebar::Tone text MEMBER text)
  Q_PROPERTY(double controls MEMBER controls)
 public:
  Tone face;
  Tone text;
  double controls = 1;  // the opacity of the row's own buttons
  bool operator==(const RowLook&) const = default;
};

// A never-sent thread whose composer holds something.
struct DraftRowView {
  Q_GADGET
  QML_VALUE_TYPE(draftRowView)
  Q_PROPERTY(QString threadId MEMBER thread_id)
  Q_PROPERTY(QString projectName MEMBER project_name)
  Q_PROPERTY(QString monogram MEMBER monogram)
  Q_PROPERTY(int colorIndex MEMBER color_index)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool raised MEMBER selected)
  Q_PROPERTY(qc::sidebar::Tone raisedTop MEMBER raised_top)
  Q_PROPERTY(qc::sidebar::Tone raisedBottom MEMBER raised_bottom)
  Q_PROPERTY(qc::sidebar::RowLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::RowLook hover MEMBER hover)
 public:
  QString thread_id, project_name, monogram;
  int color_index = 0;
  QString text;  // the preview
  bool selected = false;

  Tone raised_top, raised_bottom;
  RowLook rest, hover;
  bool operator==(const DraftRowView&) const = default;
};
void dress_draft_row(DraftRowView& row);

// The header of the Working, Snoozed or Settled shelf.
struct ShelfRowView {
  Q_GADGET
  QML_VALUE_TYPE(shelfRowView)
  Q_PROPERTY(QString rowKey MEMBER key)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(qc::sidebar::Tone tone MEMBER tone)
  Q_PROPERTY(qc::sidebar::Tone lineTone MEMBER line_tone)
  Q_PROPERTY(int chevronRotation MEMBER chevron_rotation)
  Q_PROPERTY(bool droppable MEMBER droppable)
  Q_PROPERTY(int dropMode MEMBER drop_mode)
  Q_PROPERTY(qc::sidebar::RowLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::RowLook hover MEMBER hover)
  Q_PROPERTY(qc::sidebar::RowLook drop MEMBER drop)
 public:
  QString key;   // "working-shelf", "snoozed-shelf", "settled-shelf"
  QString text;  // "Settled (4)" while closed
  bool open = false;
  bool accent = false;
  int drop_mode = 3;
  bool first = false;  // the first shelf, above which the shelves gather at the list's bottom

  Tone tone, line_tone;
  int chevron_rotation = 0;
  bool droppable = false;
  RowLook rest, hover, drop;
  bool operator==(const ShelfRowView&) const = default;
};
void dress_shelf_row(ShelfRowView& row);

struct HitRowView {
  Q_GADGET
  QML_VALUE_TYPE(hitRowView)
  Q_PROPERTY(int index MEMBER index)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(qc::sidebar::Tone titleTone MEMBER title_tone)
  Q_PROPERTY(QString trailing MEMBER trailing)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(bool detailShown MEMBER detail_shown)
  Q_PROPERTY(QString monogram MEMBER monogram)
  Q_PROPERTY(int colorIndex MEMBER color_index)
  Q_PROPERTY(qc::sidebar::RowLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::RowLook hover MEMBER hover)
 public:
  int index = 0;  // its place among the hits
  QString thread_id, title, trailing;
  QString detail;  // the snippet of a match in the messages
  QString monogram;
  int color_index = 0;
  bool highlighted = false;  // Enter opens it

  Tone title_tone;
  bool detail_shown = false;
  RowLook rest, hover;
  bool operator==(const HitRowView&) const = default;
};
void dress_hit_row(HitRowView& row);

// A line of text in the list: "Show 25 more", an empty state (with Add project when there is no
// project), "No threads found", and the grouped list's "Show more" / "Show less" of a group.
struct NoteRowView {
  Q_GADGET
  QML_VALUE_TYPE(noteRowView)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(int group MEMBER group)
  Q_PROPERTY(bool buttonShown MEMBER button)
  Q_PROPERTY(qc::sidebar::RowLook rest MEMBER rest)
  Q_PROPERTY(qc::sidebar::RowLook hover MEMBER hover)
 public:
  QString text;
  int group = 0;
  bool button = false;

  RowLook rest, hover;
  bool operator==(const NoteRowView&) const = default;
};
// "Show 25 more" of the Settled shelf, a group's "Show more" / "Show less", and the notes that
// do not answer the pointer.
NoteRowView settled_more_note(QString text);
NoteRowView group_more_note(int group, QString text);
NoteRowView plain_note(QString text, bool button = false);

}  // namespace qc::sidebar
