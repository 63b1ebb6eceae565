#pragma once
// The sidebar's options menu: how projects and threads are sorted and how many threads a group
// of the grouped list shows, read from the settings as it opens and written through them.

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>

#include "ui/sidebar/menu_entries.h"

namespace qc::sidebar {

class SidebarModel;

class OptionsMenu : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarOptions)  // the view is SidebarOptionsMenu.qml
  QML_UNCREATABLE("made by the sidebar's model")

 public:
  explicit OptionsMenu(SidebarModel& sidebar);

  Q_INVOKABLE QList<qc::sidebar::OptionEntry> optionsMenu() const;
  Q_INVOKABLE void chooseOption(int index);
  Q_INVOKABLE void stepVisibleThreads(int step);

 private:
  SidebarModel& sidebar_;
};

}  // namespace qc::sidebar
