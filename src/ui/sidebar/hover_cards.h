#pragma once
// The hover card of a thread row: its facts, read as the card opens, and the row whose menu a
// right press opened, which shows no card until the pointer leaves it.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <vector>

#include "ui/sidebar/hover_facts.h"

namespace qc {
class Session;
}

namespace qc::sidebar {

class SidebarModel;

class HoverCards : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SidebarHoverCards)
  QML_UNCREATABLE("made by the sidebar's model")
  Q_PROPERTY(QString contextMenuThread READ context_menu_id NOTIFY changed)

 public:
  explicit HoverCards(SidebarModel& sidebar);

  Q_INVOKABLE qc::sidebar::HoverFacts hoverFacts(const QString& id) const;
  // A right press opens the row's menu, and its row keeps the card away.
  Q_INVOKABLE void rightPressed(const QString& id);
  Q_INVOKABLE void pointerLeft(const QString& id);

  const Session* context_menu() const { return context_menu_; }
  QString context_menu_id() const;
  // The row's menu is forgotten when its thread is no longer among the workspace's.
  void drop_gone(const std::vector<Session*>& live);

 signals:
  void changed();

 private:
  SidebarModel& sidebar_;
  Session* context_menu_ = nullptr;
};

}  // namespace qc::sidebar
