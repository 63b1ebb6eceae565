#pragma once
// The grouped list's two project dialogs as their views draw them: renaming a project and
// choosing its grouping. Each names the project it was opened for by its folder and machine.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <string>

#include "core/settings_enums.h"

namespace qc {
struct Project;
}

namespace qc::sidebar {

struct RenameDialog {
  Q_GADGET
  QML_VALUE_TYPE(renameDialog)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool environmentShown MEMBER environment_shown)
  Q_PROPERTY(QString environment MEMBER environment)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(QString host MEMBER host)
  Q_PROPERTY(bool remote MEMBER remote)
 public:
  QString title, description, name;
  bool environment_shown = false;
  QString environment;  // "Environment: Studio"
  QString path, host;
  bool remote = false;
  bool operator==(const RenameDialog&) const = default;
};

// A grouping choice with the dropdown's text and the explanation under it while chosen.
struct GroupingChoice {
  Q_GADGET
  QML_VALUE_TYPE(groupingChoice)
  Q_PROPERTY(int value MEMBER value)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString trigger MEMBER trigger)
  Q_PROPERTY(QString explanation MEMBER explanation)
 public:
  int value = -1;  // a `ProjectGrouping`, -1 for the global rule
  QString label, trigger, explanation;
  bool operator==(const GroupingChoice&) const = default;
};

struct GroupingDialog {
  Q_GADGET
  QML_VALUE_TYPE(groupingDialog)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(int selection MEMBER selection)
  Q_PROPERTY(int chosen MEMBER chosen)
  Q_PROPERTY(QList<qc::sidebar::GroupingChoice> choices MEMBER choices)
 public:
  QString title, description, path;
  int selection = -1;             // the project's own entry; -1 for the global rule
  int chosen = 0;                 // its place in `choices`
  QList<GroupingChoice> choices;  // the global rule first, then the three values
  // The choice at that place; an empty one outside the list.
  Q_INVOKABLE qc::sidebar::GroupingChoice choice(int index) const {
    return index >= 0 && index < choices.size() ? choices[index] : GroupingChoice{};
  }
  bool operator==(const GroupingDialog&) const = default;
};

// `environment_label`: the linked machine's label, for a project of one.
RenameDialog rename_dialog(const Project& project, const std::string& environment_label);
// `own` is the project's own entry; a missing project leaves the texts empty but keeps the choices.
GroupingDialog grouping_dialog(const Project* project, std::optional<ProjectGrouping> own, ProjectGrouping global);

}  // namespace qc::sidebar
