#pragma once
// A list of typed rows (Q_GADGET values in the role "modelData", their kind of delegate in the role
// "kind") that takes each rebuild as the
// removals, insertions and single-row changes it amounts to: rows keep their place and their
// delegates, so folding a file far down leaves the list where it was.

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqml.h>

#include <functional>

namespace qc::transcript {

class RowListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Rows of a changes view")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;

  // The new rows with one identity each (a row that keeps its key is the same row, changed or not).
  void apply(QList<QVariant> rows, QList<QString> keys);
  // The same for rows made only when the view asks for one: a kept row counts as changed only
  // when `all_changed` (the colours changed). `kinds` (one per key, or none) name the delegate
  // each row wants, so a view picks it without making the row.
  using Maker = std::function<QVariant(int row)>;
  void apply_lazy(QList<QString> keys, Maker make, bool all_changed, QList<QString> kinds = {});

  int count() const { return static_cast<int>(keys_.size()); }
  // Every row as the view would get it.
  QList<QVariant> rows() const;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  // The common part: `rows` are the new rows of an eager list, null for made-on-demand ones.
  void replace_keys(QList<QString> keys, QList<QString> kinds, const QList<QVariant>* rows, bool all_changed);

  QList<QVariant> rows_;
  QList<QString> keys_;
  QList<QString> kinds_;
  Maker make_;
};

}  // namespace qc::transcript
