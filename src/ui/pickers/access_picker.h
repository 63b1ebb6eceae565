#pragma once
// View models of the access popover and of the reasoning list, bound to one thread's session.

#include <QObject>
#include <QList>
#include <functional>
#include <optional>

#include "ui/pickers/access_popover.h"
#include "ui/pickers/picker_rows.h"

namespace qc {
class Session;
}

namespace qc::pickers {

class AccessPicker : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AccessPickerModel)
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(QList<qc::pickers::OptionRowView> rows READ rows NOTIFY rowsChanged)
 public:
  // `current_model` gives the thread's current model entry (the picker's current entry).
  AccessPicker(Session& session, std::function<std::optional<catalog::ModelEntry>()> current_model,
               QObject* parent = nullptr);
  const std::vector<AccessRow>& access() const { return rows_; }
  QList<OptionRowView> rows() const { return access_row_views(rows_); }
  Q_INVOKABLE void choose(const QString& id);

 signals:
  void rowsChanged();

 private:
  void refresh();
  Session& session_;
  std::function<std::optional<catalog::ModelEntry>()> current_model_;
  std::vector<AccessRow> rows_;
};

// One offered reasoning choice, as the chat view lists them.
struct ReasoningOffer {
  ReasoningChoice choice;
  std::string label;
  std::string description;
  bool is_default = false;
};

class ReasoningPicker : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ReasoningPickerModel)
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(QList<qc::pickers::OptionRowView> rows READ rows NOTIFY rowsChanged)
 public:
  ReasoningPicker(Session& session, std::function<std::vector<ReasoningOffer>()> offers, QObject* parent = nullptr);
  QList<OptionRowView> rows() const { return reasoning_row_views(rows_); }
  const std::vector<ReasoningRow>& reasoning() const { return rows_; }
  Q_INVOKABLE void choose(int index);

 signals:
  void rowsChanged();

 private:
  void refresh();
  Session& session_;
  std::function<std::vector<ReasoningOffer>()> offers_;
  std::vector<ReasoningRow> rows_;
};

}  // namespace qc::pickers
