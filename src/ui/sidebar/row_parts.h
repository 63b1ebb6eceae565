#pragma once
// What several rows of the sidebar draw alike: a colour of the palette named by the row, the
// pull-request badge and the status badge. The rows decide; the views look the colours up by
// name (tones.js), so a new theme repaints without the rows being built again.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

namespace qc::sidebar {

struct Tone {
  Q_GADGET
  QML_VALUE_TYPE(tone)
  Q_PROPERTY(QString role MEMBER role)
  Q_PROPERTY(double alpha MEMBER alpha)
 public:
  QString role;       // a colour of the active palette ("text_muted"); empty is transparent
  double alpha = -1;  // from 0 to 1 it replaces the colour's own opacity; below 0 keeps it
  bool operator==(const Tone&) const = default;
};
// Named by a literal, whose text is used in place rather than copied: thousands of rows name
// their colours on every rebuild.
template <qsizetype N>
Tone tone(const char16_t (&role)[N], double alpha = -1) {
  return {QString::fromRawData(reinterpret_cast<const QChar*>(role), N - 1), alpha};
}

// "#12" with the request's icon, in the colour of its state.
struct PullRequestView {
  Q_GADGET
  QML_VALUE_TYPE(pullRequestView)
  Q_PROPERTY(bool shown MEMBER shown)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(qc::sidebar::Tone tone MEMBER tone)
 public:
  bool shown = false;
  QString text, icon;
  Tone tone;
  bool operator==(const PullRequestView&) const = default;
};
// None for number 0. The state is the forge's word ("DRAFT", "MERGED", "CLOSED", else open),
// compared exactly.
PullRequestView pull_request_view(std::uint64_t number, const QString& state);

// A row's status: the light (none for waiting and woke), or the alarm clock of woke, which a
// click dismisses; the label in the status's colour.
struct StatusBadgeView {
  Q_GADGET
  QML_VALUE_TYPE(statusBadgeView)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(qc::sidebar::Tone tone MEMBER tone)
  Q_PROPERTY(bool light MEMBER light)
  Q_PROPERTY(int led MEMBER led)
  Q_PROPERTY(bool pulse MEMBER pulse)
  Q_PROPERTY(bool woke MEMBER woke)
 public:
  QString label;
  Tone tone;
  bool light = false;
  int led = 3;  // as the design kit numbers its lights: green 0, amber 1, red 2, off 3
  bool pulse = false;
  bool woke = false;
  bool operator==(const StatusBadgeView&) const = default;
};
// `status` is a `StatusCode`.
StatusBadgeView status_badge(int status, const QString& label);

// The look of a selected row: the raised card, or the tint of one selected among several.
struct Raised {
  Tone top, bottom;
};
Raised selection_look(bool active, bool multi_selected);

// The colour (0..5) of a project's badge, the same for every row that shows its name.
int project_color_index(const std::string& project_name);

}  // namespace qc::sidebar
