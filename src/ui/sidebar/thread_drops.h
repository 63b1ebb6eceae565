#pragma once
// A thread row dragged onto a section (pinned, the inbox, Settled, Snoozed) or a row of one:
// whether the drop would change the thread (the target's highlight), and the drop itself.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace qc::sidebar {

class SidebarModel;

class ThreadDrops : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarThreadDrops)
  QML_UNCREATABLE("made by the sidebar's model")

 public:
  explicit ThreadDrops(SidebarModel& sidebar);

  // Whether dropping the thread on a target of this mode would change it; a thread row as the
  // target (its id) never takes itself.
  Q_INVOKABLE bool dropChanges(const QString& dragged, int mode, const QString& target = {}) const;
  Q_INVOKABLE void dropThread(const QString& dragged, int mode);

 private:
  SidebarModel& sidebar_;
};

}  // namespace qc::sidebar
