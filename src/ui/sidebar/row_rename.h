#pragma once
// Renaming a thread in its row: the row whose title is a field, its keys (Escape cancels), and
// where a double click's rename goes (the window decides between the row and the chat header).

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

#include "toolkit/action_table.h"

namespace qc {
class Session;
}

namespace qc::sidebar {

class SidebarModel;

class RowRename : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarRowRename)
  QML_UNCREATABLE("made by the sidebar's model")
  Q_PROPERTY(QString renamingId READ renaming_id NOTIFY changed)
  // The actions of a row's rename field.
  Q_PROPERTY(QObject* renameActions READ rename_actions CONSTANT)

 public:
  explicit RowRename(SidebarModel& sidebar);

  Q_INVOKABLE void startRename(const QString& id);
  Q_INVOKABLE void finishRename(const QString& text);
  Q_INVOKABLE void cancelRename();
  // A rename the window's menu asked for, by the menus' key of the thread.
  Q_INVOKABLE void startRenameByKey(quint64 key);

  // Where a double click's rename goes: the window decides between this row and the chat header
  // (the header while the settings page is open or the sidebar is hidden). None: the row.
  void set_router(std::function<void(Session&)> route) { router_ = std::move(route); }
  // A double click on the thread's row.
  void rename_from_row(Session& thread);

  const Session* renaming() const { return renaming_; }
  QString renaming_id() const;
  // The rename ends when its thread is no longer among the workspace's.
  void drop_gone(const std::vector<Session*>& live);
  toolkit::ActionTable* rename_actions() { return &rename_actions_; }

 signals:
  void changed();

 private:
  SidebarModel& sidebar_;
  toolkit::ActionTable rename_actions_;
  Session* renaming_ = nullptr;
  std::function<void(Session&)> router_;
};

}  // namespace qc::sidebar
