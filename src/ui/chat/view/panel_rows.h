#pragma once
// What the lines around the composer card bind to, as typed values: the usage row under it and
// its popover, the status line and the worktree setup panel above it.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QList>
#include <QString>

namespace qc::metal {
struct Palette;
}

namespace qc::chat {

struct SetupPanel;
struct UsagePopover;

// One chip of the usage bar: a window's short label, its gauge and its share used.
struct UsageChipLine {
  Q_GADGET
  QML_VALUE_TYPE(usageChipLine)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(double fraction MEMBER fraction)
  Q_PROPERTY(QString percent MEMBER percent)
  Q_PROPERTY(QColor barColor MEMBER bar_color)

 public:
  QString label;
  double fraction = 0;
  QString percent;
  QColor bar_color;
  bool operator==(const UsageChipLine&) const = default;
};

struct UsageLine {
  Q_GADGET
  QML_VALUE_TYPE(usageLine)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QList<qc::chat::UsageChipLine> chips MEMBER chips)
  Q_PROPERTY(QString limitsLabel MEMBER limits_label)
  Q_PROPERTY(QString limitsTooltip MEMBER limits_tooltip)
  Q_PROPERTY(QString contextLabel MEMBER context_label)
  Q_PROPERTY(QString speedLabel MEMBER speed_label)
  Q_PROPERTY(bool separator MEMBER separator)

 public:
  bool shown = false;
  QList<UsageChipLine> chips;  // one per window with a short label
  QString limits_label;        // without chips: "Claude limits…" or "Claude limits unavailable"
  QString limits_tooltip;
  QString context_label;  // "12.5k context"; empty when unknown
  QString speed_label;    // "42 tok/s"; empty when unknown
  bool separator = false;  // between the two
  bool operator==(const UsageLine&) const = default;
};

struct UsageWindowLine {
  Q_GADGET
  QML_VALUE_TYPE(usageWindowLine)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString used MEMBER used)
  Q_PROPERTY(double fraction MEMBER fraction)
  Q_PROPERTY(QColor barColor MEMBER bar_color)
  Q_PROPERTY(QString reset MEMBER reset)

 public:
  QString label, used;
  double fraction = 0;
  QColor bar_color;  // by the window's severity
  QString reset;
  bool operator==(const UsageWindowLine&) const = default;
};

struct UsagePanel {
  Q_GADGET
  QML_VALUE_TYPE(usagePanel)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString message MEMBER message)
  Q_PROPERTY(QList<qc::chat::UsageWindowLine> rows MEMBER rows)
  Q_PROPERTY(bool claudeSelected MEMBER claude_selected)
  Q_PROPERTY(bool codexSelected MEMBER codex_selected)

 public:
  QString title;
  QString message;  // in place of rows
  QList<UsageWindowLine> rows;
  bool claude_selected = false, codex_selected = false;  // "Show limits from"
  bool operator==(const UsagePanel&) const = default;
};

struct StatusLine {
  Q_GADGET
  QML_VALUE_TYPE(statusLine)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString action MEMBER action)

 public:
  bool shown = false;
  QString icon, text, action;
  bool operator==(const StatusLine&) const = default;
};

struct SetupStepLine {
  Q_GADGET
  QML_VALUE_TYPE(setupStepLine)
  Q_PROPERTY(int kind MEMBER kind)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool running MEMBER running)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(QString time MEMBER time)

 public:
  int kind = 0;  // the step's place: 0 fetch … 3 start agent
  QString name;
  bool running = false;  // a light in place of the icon
  QString icon;
  QColor color;  // the icon's and the name's colour, by the step's state
  QString time;
  bool operator==(const SetupStepLine&) const = default;
};

struct SetupDetailLine {
  Q_GADGET
  QML_VALUE_TYPE(setupDetailLine)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)

 public:
  QString label, value;
  bool operator==(const SetupDetailLine&) const = default;
};

struct SetupPanelView {
  Q_GADGET
  QML_VALUE_TYPE(setupPanelView)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QColor titleColor MEMBER title_color)
  Q_PROPERTY(bool running MEMBER running)
  Q_PROPERTY(QString elapsed MEMBER elapsed)
  Q_PROPERTY(QList<qc::chat::SetupStepLine> steps MEMBER steps)
  Q_PROPERTY(QString error MEMBER error)
  Q_PROPERTY(QList<qc::chat::SetupDetailLine> details MEMBER details)

 public:
  bool shown = false;
  QString title;
  QColor title_color;
  bool running = false;
  QString elapsed;
  QList<SetupStepLine> steps;
  QString error;
  QList<SetupDetailLine> details;  // only while the details are open
  bool operator==(const SetupPanelView&) const = default;
};

UsagePanel usage_panel_view(const UsagePopover& popover, const metal::Palette& palette);
SetupPanelView setup_panel_view(const SetupPanel& panel, const metal::Palette& palette, bool details_open);

}  // namespace qc::chat
