#pragma once
// The hover card of a thread row: the thread's title, project, machine, branch, model,
// terminals, trouble and pull request, read as the card opens.

#include <QtQml/qqmlregistration.h>
#include <QString>

#include "ui/sidebar/row_parts.h"

namespace qc::sidebar {

struct HoverFacts {
  Q_GADGET
  QML_VALUE_TYPE(hoverFacts)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString projectName MEMBER project_name)
  Q_PROPERTY(QString monogram MEMBER monogram)
  Q_PROPERTY(int colorIndex MEMBER color_index)
  Q_PROPERTY(bool remote MEMBER remote)
  Q_PROPERTY(QString environmentIcon MEMBER environment_icon)
  Q_PROPERTY(QString environment MEMBER environment)
  Q_PROPERTY(bool branchShown MEMBER branch_shown)
  Q_PROPERTY(QString branch MEMBER branch)
  Q_PROPERTY(bool modelShown MEMBER model_shown)
  Q_PROPERTY(QString model MEMBER model)
  Q_PROPERTY(bool terminalsShown MEMBER terminals_shown)
  Q_PROPERTY(QString terminals MEMBER terminals)
  Q_PROPERTY(bool troubleShown MEMBER trouble_shown)
  Q_PROPERTY(QString trouble MEMBER trouble)
  Q_PROPERTY(qc::sidebar::Tone troubleTone MEMBER trouble_tone)
  Q_PROPERTY(qc::sidebar::PullRequestView pr MEMBER pr)
 public:
  QString title, project_name, monogram;
  int color_index = 0;
  bool remote = false;
  QString environment_icon, environment;  // the machine it runs on
  bool branch_shown = false;
  QString branch;
  bool model_shown = false;
  QString model;  // "opus · Claude"
  bool terminals_shown = false;
  QString terminals;  // "2 terminal processes running"
  bool trouble_shown = false;
  QString trouble;      // "Error occurred", "Usage limit reached"
  bool failed = false;  // the trouble is an error, not the usage limit
  Tone trouble_tone;
  PullRequestView pr;
  bool operator==(const HoverFacts&) const = default;
};
// Fills which facts show, the machine's icon and the trouble's colour from the facts.
void dress_hover_facts(HoverFacts& facts);

}  // namespace qc::sidebar
