#pragma once
// The threads whose chat view has been made: a thread gets its view when it is first shown and
// keeps it (with its composer's text) until the thread goes. The window shows the active one.

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtQml/qqml.h>

#include <vector>

namespace qc {

class Session;
class Workspace;

class ChatViews : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* workspace READ workspace_object WRITE set_workspace_object NOTIFY workspaceChanged)

 public:
  enum Role { SessionRole = Qt::UserRole + 1, ActiveRole };
  explicit ChatViews(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void set_workspace(Workspace* workspace);
  // Brings the list up to date: the active thread added, gone threads removed.
  void sync();
  const std::vector<QPointer<Session>>& sessions() const { return sessions_; }
  // The shown view of this thread takes the keys into its composer, or scrolls its transcript to
  // the item; a thread that is not the one shown is left alone.
  Q_INVOKABLE void focusComposer(const QString& thread_id);
  Q_INVOKABLE void revealItem(const QString& thread_id, int item);
  // The view's model picker chose another agent's model: its thread goes on as a new thread there.
  Q_INVOKABLE void switchProvider(QObject* view, const QString& instance, const QString& model);

 signals:
  void workspaceChanged();
  // For the view of `session`.
  void composerFocusRequested(QObject* session);
  void itemRevealRequested(QObject* session, int item);

 private:
  Session* shown(const QString& thread_id);
  QObject* workspace_object() const;
  void set_workspace_object(QObject* object);

  QPointer<Workspace> workspace_;
  std::vector<QPointer<Session>> sessions_;
  QPointer<Session> shown_;
  QMetaObject::Connection changed_;
};

}  // namespace qc
