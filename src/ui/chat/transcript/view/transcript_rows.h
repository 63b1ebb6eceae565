#pragma once
// What a transcript row binds to, as typed values: the turn header above it, then the fields of
// its kind (a user message, a reply, a tool entry or work group, a plan, a question record, a
// notice, an extension question, a task event, a turn's changes). Texts and colours are decided
// here; QML only lays them out.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

#include "ui/chat/transcript/small_rows.h"
#include "ui/chat/transcript/tool_entry.h"
#include "ui/chat/transcript/work_groups.h"
#include "ui/themes/color.h"

namespace qc::metal {
struct Palette;
}

namespace qc::transcript {

struct TurnHeaderView {
  Q_GADGET
  QML_VALUE_TYPE(turnHeaderView)
  Q_PROPERTY(int turnEnd MEMBER turn_end)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool foldable MEMBER foldable)
  Q_PROPERTY(bool expanded MEMBER expanded)
  Q_PROPERTY(QString cost MEMBER cost)
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString timeTooltip MEMBER time_tooltip)

 public:
  int turn_end = -1;
  QString text;
  bool foldable = false, expanded = false;
  QString cost, time, time_tooltip;
  bool operator==(const TurnHeaderView&) const = default;
};

struct ToolSectionView {
  Q_GADGET
  QML_VALUE_TYPE(toolSectionView)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString text MEMBER text)

 public:
  QString label, text;
  bool operator==(const ToolSectionView&) const = default;
};

// One tool call's line: its icon, title and badges, what its background control is, and
// unfolded its sections.
struct ToolEntryView {
  Q_GADGET
  QML_VALUE_TYPE(toolEntryView)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QColor iconColor MEMBER icon_color)
  Q_PROPERTY(double iconOpacity MEMBER icon_opacity)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QColor titleColor MEMBER title_color)
  Q_PROPERTY(bool active MEMBER active)
  Q_PROPERTY(QString toolUses MEMBER tool_uses)
  Q_PROPERTY(QString badge MEMBER badge)
  Q_PROPERTY(QColor badgeColor MEMBER badge_color)
  Q_PROPERTY(bool backgroundPill MEMBER background_pill)
  Q_PROPERTY(QString backgroundCaption MEMBER background_caption)
  Q_PROPERTY(bool backgroundButton MEMBER background_button)
  Q_PROPERTY(bool expanded MEMBER expanded)
  Q_PROPERTY(QList<qc::transcript::ToolSectionView> sections MEMBER sections)
  Q_PROPERTY(QString plan MEMBER plan)

 public:
  QString icon;
  QColor icon_color;
  double icon_opacity = 1;  // a failed call's icon is faded
  QString title;
  QColor title_color;
  bool active = false;  // the light
  QString tool_uses, badge;
  QColor badge_color;
  bool background_pill = false;  // "Background" with its stop button
  QString background_caption;    // "Ran in background", "Stopped", …
  bool background_button = false;
  bool expanded = false;
  QList<ToolSectionView> sections;  // only while unfolded
  QString plan;
  bool operator==(const ToolEntryView&) const = default;
};

struct QuestionPairView {
  Q_GADGET
  QML_VALUE_TYPE(questionPairView)
  Q_PROPERTY(QString question MEMBER question)
  Q_PROPERTY(QString answer MEMBER answer)

 public:
  QString question, answer;
  bool operator==(const QuestionPairView&) const = default;
};

struct TranscriptRowView {
  Q_GADGET
  QML_VALUE_TYPE(transcriptRowView)
  Q_PROPERTY(int spacing MEMBER spacing)
  Q_PROPERTY(bool working MEMBER working)
  Q_PROPERTY(bool hasHeader MEMBER has_header)
  Q_PROPERTY(qc::transcript::TurnHeaderView header MEMBER header)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString full MEMBER full)
  Q_PROPERTY(bool folds MEMBER folds)
  Q_PROPERTY(bool expanded MEMBER expanded)
  Q_PROPERTY(QString unfoldLabel MEMBER unfold_label)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QStringList attachments MEMBER attachments)
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString timeTooltip MEMBER time_tooltip)
  Q_PROPERTY(bool emptyResponse MEMBER empty_response)
  Q_PROPERTY(bool answer MEMBER answer)
  Q_PROPERTY(int groupFirst MEMBER group_first)
  Q_PROPERTY(bool groupExpanded MEMBER group_expanded)
  Q_PROPERTY(bool entryShown MEMBER entry_shown)
  Q_PROPERTY(qc::transcript::ToolEntryView entry MEMBER entry)
  Q_PROPERTY(QString groupTitle MEMBER group_title)
  Q_PROPERTY(QString groupIcon MEMBER group_icon)
  Q_PROPERTY(QColor groupIconColor MEMBER group_icon_color)
  Q_PROPERTY(double groupIconOpacity MEMBER group_icon_opacity)
  Q_PROPERTY(QColor groupTitleColor MEMBER group_title_color)
  Q_PROPERTY(bool groupRunning MEMBER group_running)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(bool fullShown MEMBER full_shown)
  Q_PROPERTY(bool previewShown MEMBER preview_shown)
  Q_PROPERTY(QList<qc::transcript::QuestionPairView> pairs MEMBER pairs)
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QColor statusColor MEMBER status_color)
  Q_PROPERTY(bool compacted MEMBER compacted)
  Q_PROPERTY(bool answered MEMBER answered)
  Q_PROPERTY(QString answerText MEMBER answer_text)
  Q_PROPERTY(QColor answerColor MEMBER answer_color)
  Q_PROPERTY(QString summary MEMBER summary)
  Q_PROPERTY(QColor labelColor MEMBER label_color)
  Q_PROPERTY(int turn MEMBER turn)

 public:
  int spacing = 0;       // space below the row
  bool working = false;  // the working row under it
  bool has_header = false;
  TurnHeaderView header;
  // A user message, a delegated result, a notice, a plan's folded text, a turn's changes.
  QString text, full;
  bool folds = false;  // long: folded until expanded
  bool expanded = false;
  QString unfold_label;  // "Show full message" / "Show less", "Expand plan" / "Collapse plan"
  QString label;         // a delegated result's line, a task event's state
  QStringList attachments;
  QString time, time_tooltip;
  // A reply.
  bool empty_response = false;
  bool answer = false;  // the turn's answer: its copy button and time
  // A tool entry or a work group's header.
  int group_first = 0;
  bool group_expanded = false, entry_shown = false;
  ToolEntryView entry;
  QString group_title, group_icon;
  QColor group_icon_color;
  double group_icon_opacity = 1;
  QColor group_title_color;
  bool group_running = false;
  // A plan, an extension question.
  QString title;
  bool full_shown = false, preview_shown = false;
  // A question record.
  QList<QuestionPairView> pairs;
  QString status;
  QColor status_color;
  // A notice.
  bool compacted = false;
  // An extension question: the answer, or that it waits.
  bool answered = false;
  QString answer_text;
  QColor answer_color;
  // A task event.
  QString summary;
  QColor label_color;
  // A turn's changes (the card reads them from the session).
  int turn = -1;
  bool operator==(const TranscriptRowView&) const = default;
};

metal::Hsla badge_color(BadgeColor color, const metal::Palette& palette);
metal::Hsla row_color(RowColor color, const metal::Palette& palette);
ToolEntryView tool_entry_view(const item::Tool& tool, std::string_view folder, const metal::Palette& palette);
// A work group's header line: its icon and title, faded red once it failed and stopped.
void paint_group(const WorkGroupHeader& group, const metal::Palette& palette, TranscriptRowView& row);
// An extension question's second line.
void paint_extension_answer(const std::optional<std::string>& answer, const metal::Palette& palette,
                            TranscriptRowView& row);

}  // namespace qc::transcript
