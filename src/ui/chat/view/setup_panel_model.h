#pragma once
// Above the composer while the thread's worktree is made: the steps, the error, the details
// and the ways out. A part of the ChatView; the panel's rules are setup_panel.h's.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "ui/chat/view/panel_rows.h"

namespace qc::chat {

class ChatView;

class SetupPanelModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(qc::chat::SetupPanelView panel READ panel NOTIFY changed)

 public:
  explicit SetupPanelModel(ChatView& view);

  SetupPanelView panel() const;
  // "setup-details", "setup-local", "setup-cancel".
  Q_INVOKABLE void press(const QString& id);

 signals:
  void changed();

 private:
  ChatView& view_;
  bool details_open_ = false;
};

}  // namespace qc::chat
