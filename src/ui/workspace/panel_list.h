#pragma once
// The panels of one slot of the frame that have been made, for the slot's host item to load: a
// panel gets its view model the first time it shows (per thread for a per-thread panel) and keeps
// it until the frame goes (or its thread does); only the ones that show now are visible.

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class PanelList : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("one per slot of the frame")

 public:
  enum Role { IdRole = Qt::UserRole + 1, ComponentRole, ModelRole, ShownRole, ThreadRole };
  explicit PanelList(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  ~PanelList() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // What should show now: each panel with the thread it shows for (null when not per thread).
  struct Wanted {
    const Panel* panel = nullptr;
    Session* thread = nullptr;
  };
  // Makes the rows wanted that are not made yet, marks which show, and drops the rows whose thread
  // `alive` no longer knows.
  void sync(const std::vector<Wanted>& shown, const std::function<bool(const Session*)>& alive);

  QObject* model_of(const Panel& panel, const Session* thread) const;
  bool is_shown(const Panel& panel) const;

 private:
  struct Row {
    const Panel* panel = nullptr;
    QPointer<Session> thread;
    Session* made_for = nullptr;  // compared only: the thread may be gone
    QPointer<QObject> model;
    bool shown = false;
  };
  void release(Row& row);
  std::vector<Row> rows_;
};

}  // namespace qc::ui
