#pragma once
// A subagent's row as drawn under its thread in the sidebar and in the subagents panel: light,
// label, state, time and stop control, then its activity, summary and counts.

#include <QtQml/qqmlregistration.h>
#include <QString>

#include "ui/sidebar/row_parts.h"
#include "ui/sidebar/subagent_rows.h"

namespace qc {
class Session;
class Workspace;
}  // namespace qc

namespace qc::sidebar {

struct SubagentRowView {
  Q_GADGET
  QML_VALUE_TYPE(subagentRowView)
  Q_PROPERTY(QString rowKey MEMBER row_key)
  Q_PROPERTY(QString subagentKey MEMBER subagent_key)
  Q_PROPERTY(bool running MEMBER running)
  Q_PROPERTY(int led MEMBER led)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(qc::sidebar::Tone titleTone MEMBER title_tone)
  Q_PROPERTY(QString statusLabel MEMBER status_label)
  Q_PROPERTY(bool stateShown MEMBER state_shown)
  Q_PROPERTY(qc::sidebar::Tone stateTone MEMBER state_tone)
  Q_PROPERTY(QString trailing MEMBER trailing)
  Q_PROPERTY(bool trailingShown MEMBER trailing_shown)
  Q_PROPERTY(QString stopTooltip MEMBER stop_tooltip)
  Q_PROPERTY(bool stopShown MEMBER stop_shown)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool iconShown MEMBER icon_shown)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(bool detailShown MEMBER detail_shown)
  Q_PROPERTY(QString summary MEMBER summary)
  Q_PROPERTY(bool summaryShown MEMBER summary_shown)
  Q_PROPERTY(QString meta MEMBER meta)
  Q_PROPERTY(bool metaShown MEMBER meta_shown)
  Q_PROPERTY(qc::sidebar::Tone face MEMBER face)
  Q_PROPERTY(qc::sidebar::Tone hoverFace MEMBER hover_face)
 public:
  // What the row's controls name: the sidebar's row key, or the subagent's key in the panel.
  QString row_key;
  QString subagent_key;  // as text: QML numbers lose the low bits of 64-bit keys
  bool running = false;
  int led = 3;  // 0 running (pulsing), 2 failed, 3 done
  QString title;
  Tone title_tone;
  QString status_label;  // "Failed", "Stopped", "Waiting for you" or none
  bool state_shown = false;
  Tone state_tone;
  QString trailing;  // the time it has run
  bool trailing_shown = false;
  QString stop_tooltip;  // none without a stop control
  bool stop_shown = false;
  QString icon, detail;  // the current activity
  bool icon_shown = false, detail_shown = false;
  QString summary;  // while running
  bool summary_shown = false;
  QString meta;  // kind, tools, tokens, background
  bool meta_shown = false;
  Tone face, hover_face;
  // Where a click goes: a delegated child's thread, else the parent's call.
  QString child_thread;
  int item = 0;

  bool operator==(const SubagentRowView&) const = default;
};

// The row of a thread's subagent; the row key is left to the list that shows it.
SubagentRowView subagent_row_view(const Workspace& workspace, const SubagentRow& a);

}  // namespace qc::sidebar
