#pragma once
// What the buttons and menus of a row do: settle (with its confirmation), wake, un-settle,
// unpin, snooze (a preset or the custom dialog), dismiss a woke mark, discard a draft or a
// started thread's unsent text, open a pull request, and open or stop a subagent. Each acts
// through the workspace's thread actions, so it can be undone.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "ui/sidebar/menu_entries.h"

namespace qc::sidebar {

class SidebarModel;

class RowActions : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarRowActions)
  QML_UNCREATABLE("made by the sidebar's model")

 public:
  explicit RowActions(SidebarModel& sidebar);

  Q_INVOKABLE void settle(const QString& id);
  Q_INVOKABLE void wake(const QString& id);
  Q_INVOKABLE void unsettle(const QString& id);
  Q_INVOKABLE void unpin(const QString& id);
  Q_INVOKABLE void dismissWoke(const QString& id);
  Q_INVOKABLE qc::sidebar::SnoozeMenu snoozeMenu(const QString& id) const;
  Q_INVOKABLE void snooze(const QString& id, int preset);
  Q_INVOKABLE void customSnooze(const QString& id);
  Q_INVOKABLE void openPullRequest(const QString& id);
  Q_INVOKABLE void discardDraft(const QString& id);
  // The unsent text of a started thread's composer goes; the thread stays.
  Q_INVOKABLE void discardUnsent(const QString& id);

  // ---- subagent rows ----
  // A delegated child opens its own thread; any other opens the parent at the subagent's call.
  Q_INVOKABLE void openSubagent(const QString& rowKey);
  Q_INVOKABLE void stopSubagent(const QString& rowKey);

 private:
  SidebarModel& sidebar_;
};

}  // namespace qc::sidebar
