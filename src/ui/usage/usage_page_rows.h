#pragma once
// What the usage page draws, as typed rows for QML: the sources of the summary card, the totals
// tiles, the composition bar and its legend, the breakdown table, the plan-limit cards, the
// provider menu and the hub list.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqml.h>

namespace qc::ui::usage {

struct UsageSourceRow {
  Q_GADGET
  QML_VALUE_TYPE(usageSourceRow)
  Q_PROPERTY(QColor dot MEMBER dot)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString sessions MEMBER sessions)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString detail MEMBER detail)

 public:
  QColor dot;
  QString name, sessions, value, detail;
  bool operator==(const UsageSourceRow&) const = default;
};

struct UsageTile {
  Q_GADGET
  QML_VALUE_TYPE(usageTile)
  Q_PROPERTY(QString caption MEMBER caption)
  Q_PROPERTY(QString value MEMBER value)

 public:
  QString caption, value;
  bool operator==(const UsageTile&) const = default;
};

// A segment of the composition bar (only types above 0) or an entry of its legend (all four).
struct UsageTypeShare {
  Q_GADGET
  QML_VALUE_TYPE(usageTypeShare)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(double fraction MEMBER fraction)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString share MEMBER share)

 public:
  QString label;
  QColor color;
  double fraction = 0;
  QString value, share;
  bool operator==(const UsageTypeShare&) const = default;
};

struct UsageBreakdownRow {
  Q_GADGET
  QML_VALUE_TYPE(usageBreakdownRow)
  Q_PROPERTY(QString rank MEMBER rank)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(double fraction MEMBER fraction)
  Q_PROPERTY(QString cost MEMBER cost)
  Q_PROPERTY(bool priced MEMBER priced)
  Q_PROPERTY(QString share MEMBER share)
  Q_PROPERTY(QString tokens MEMBER tokens)

 public:
  QString rank, name;
  double fraction = 0;  // of the bar: the line's share of the tab's total
  QString cost;         // "Unpriced" when the line has no cost
  bool priced = false;
  QString share, tokens;
  bool operator==(const UsageBreakdownRow&) const = default;
};

struct UsageChartLabel {
  Q_GADGET
  QML_VALUE_TYPE(usageChartLabel)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(double position MEMBER position)

 public:
  QString text;
  double position = 0;  // from 0 (left or bottom) to 1
  bool operator==(const UsageChartLabel&) const = default;
};

struct PlanLimitRowView {
  Q_GADGET
  QML_VALUE_TYPE(planLimitRowView)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool active MEMBER active)
  Q_PROPERTY(QString used MEMBER used)
  Q_PROPERTY(double fraction MEMBER fraction)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(QString reset MEMBER reset)

 public:
  QString label;
  bool active = false;
  QString used;  // "13% used"
  double fraction = 0;
  QColor color;   // by severity: green, amber, red
  QString reset;  // empty without a reset time
  bool operator==(const PlanLimitRowView&) const = default;
};

struct PlanLimitCardView {
  Q_GADGET
  QML_VALUE_TYPE(planLimitCardView)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QList<qc::ui::usage::PlanLimitRowView> rows MEMBER rows)

 public:
  QString title, subtitle;
  QList<PlanLimitRowView> rows;  // none: "This account reports no limits."
  bool operator==(const PlanLimitCardView&) const = default;
};

struct ProviderMenuEntry {
  Q_GADGET
  QML_VALUE_TYPE(providerMenuEntry)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool checked MEMBER checked)
  Q_PROPERTY(bool separatorBefore MEMBER separator_before)

 public:
  QString label;
  bool checked = false;
  bool separator_before = false;
  bool operator==(const ProviderMenuEntry&) const = default;
};

struct HubRowView {
  Q_GADGET
  QML_VALUE_TYPE(hubRowView)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString detail MEMBER detail)

 public:
  QString name;
  QString detail;  // "CLI Proxy · http://127.0.0.1:8317"
  bool operator==(const HubRowView&) const = default;
};

}  // namespace qc::ui::usage
