#pragma once
// The composer card's footer: attach, the context meter and its card, and send, stop, the
// plan's buttons or a multi-question prompt's previous and next, with what each does. A part
// of the ChatView; sending is the composer's.
#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "ui/chat/view/composer_rows.h"

namespace qc::chat {

class ChatView;

class FooterModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(qc::chat::ComposerFooter buttons READ buttons NOTIFY changed)

 public:
  explicit FooterModel(ChatView& view);

  ComposerFooter buttons() const;

  // Ctrl-click sends the other way (queue or steer).
  Q_INVOKABLE void send(bool alternate);
  Q_INVOKABLE void stop();
  Q_INVOKABLE void previousQuestion();
  Q_INVOKABLE void advanceQuestion();
  Q_INVOKABLE void implementPlanInNewThread();
  // The attach button: a file dialog (the window's) hands its choice to the composer.
  Q_INVOKABLE void pickAttachments() { emit attachmentsRequested(); }
  // The context card's button: "/compact" goes out like a typed message.
  Q_INVOKABLE void compactContext();

 signals:
  void changed();
  void attachmentsRequested();

 private:
  ChatView& view_;
};

}  // namespace qc::chat
