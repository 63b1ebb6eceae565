#pragma once
// The project menu of a group of the grouped list (rename, grouping, copy path, settings,
// remove) and its two dialogs, renaming a project and choosing its grouping; each dialog saves
// to the project it was opened for.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include "ui/sidebar/menu_entries.h"
#include "ui/sidebar/project_dialogs.h"

namespace qc::sidebar {

class SidebarModel;

class ProjectMenus : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarProjectMenus)
  QML_UNCREATABLE("made by the sidebar's model")

 public:
  explicit ProjectMenus(SidebarModel& sidebar);

  Q_INVOKABLE QList<qc::sidebar::ProjectMenuEntryView> projectMenu(int group) const;
  Q_INVOKABLE void runProjectCommand(int command, int project);
  Q_INVOKABLE qc::sidebar::GroupingDialog groupingDialog(int project) const;
  Q_INVOKABLE void saveProjectGrouping(int project, int choice);
  Q_INVOKABLE qc::sidebar::RenameDialog renameDialog(int project) const;
  Q_INVOKABLE void saveProjectName(int project, const QString& text);
  // The dialogs save to the project they were opened for, found again by its folder (and machine):
  // the list may have changed while they were open.
  Q_INVOKABLE void saveProjectGroupingFor(const QString& path, int choice);
  Q_INVOKABLE void saveProjectNameFor(const QString& path, const QString& host, bool remote, const QString& text);

 signals:
  // The dialogs the menu opens (the sidebar's view draws them).
  void renameProjectRequested(int project);
  void projectGroupingRequested(int project);

 private:
  SidebarModel& sidebar_;
};

}  // namespace qc::sidebar
