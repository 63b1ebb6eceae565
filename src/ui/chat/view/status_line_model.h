#pragma once
// Above the composer: a snoozed or settled thread says so, with the way back. A part of the
// ChatView.
#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "ui/chat/view/panel_rows.h"

namespace qc::chat {

class ChatView;

class StatusLineModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(qc::chat::StatusLine line READ line NOTIFY changed)

 public:
  explicit StatusLineModel(ChatView& view);

  StatusLine line() const;
  // "Wake now" or "Un-settle".
  Q_INVOKABLE void act();

 signals:
  void changed();

 private:
  ChatView& view_;
};

}  // namespace qc::chat
