#pragma once
// One thread's chat as the window's main card shows it: the chat view's model with the diff panel
// and the start screen it hosts, made together for the thread when it is first shown.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace qc {
class Session;
class Workspace;
namespace catalog {
class Catalog;
}
namespace jobs {
class Jobs;
}
namespace transcript {
class TurnDiffPanel;
}
}  // namespace qc

namespace qc::chat {

class ChatView;
class StartScreenModel;

class ChatPane : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat feature")
  Q_PROPERTY(QObject* view READ view_object CONSTANT)
  Q_PROPERTY(QObject* diffPanel READ diff_panel_object CONSTANT)
  Q_PROPERTY(QObject* startScreen READ start_screen_object CONSTANT)
  Q_PROPERTY(QObject* session READ session_object CONSTANT)

 public:
  ChatPane(Workspace* workspace, Session* session, catalog::Catalog* catalog, jobs::Jobs* jobs,
           QObject* parent = nullptr);
  ~ChatPane() override;

  ChatView& view() { return *view_; }
  transcript::TurnDiffPanel& diff_panel() { return *diff_; }
  StartScreenModel& start_screen() { return *start_; }
  Session* session() const;

  QObject* view_object() const;
  QObject* diff_panel_object() const;
  QObject* start_screen_object() const;
  QObject* session_object() const;

 signals:
  // The transcript shows that timeline item (a subagent's call).
  void revealRequested(int item);

 private:
  ChatView* view_;
  transcript::TurnDiffPanel* diff_;
  StartScreenModel* start_;
};

}  // namespace qc::chat
