#pragma once
// The right panel's "Subagents" surface: what the active thread's subagents are doing, the
// running ones first, each opening its delegated thread or its call in the transcript.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "ui/sidebar/subagent_rows.h"
#include "ui/workspace/feature_host.h"

namespace qc {
class Session;
}

namespace qc::ui {


class SubagentsPanel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SubagentsPanelModel)  // the view is SubagentsPanel.qml
  QML_UNCREATABLE("made by the subagents feature")
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(int running READ running NOTIFY changed)
  Q_PROPERTY(QString workingPill READ working_pill NOTIFY changed)
  Q_PROPERTY(QString finishedTitle READ finished_title NOTIFY changed)

 public:
  explicit SubagentsPanel(FeatureHost& host, QObject* parent = nullptr);

  // The running ones in order, then the others latest first.
  QVariantList rows() const;
  int running() const;
  QString working_pill() const;    // "2 working"
  QString finished_title() const;  // "Finished · 3"

  // A delegated child opens its thread; any other row shows its call in the active thread's
  // transcript. The stop control stops its target.
  Q_INVOKABLE void openSubagent(const QString& key);
  Q_INVOKABLE void stopSubagent(const QString& key);
  Q_INVOKABLE void close();

 signals:
  void changed();

 private:
  std::vector<sidebar::SubagentRow> active_rows() const;
  std::uint64_t now_ms() const;
  HostPointer host_;
};

// The panel's texts.
std::string working_pill(std::size_t running);     // "2 working"
std::string finished_title(std::size_t finished);  // "Finished · 3"

}  // namespace qc::ui
