#pragma once
// One thread's chat as the window's main card shows it: the chat view's model with the
// transcript, the dock, the diff panel and the start screen it hosts, made together for the
// thread when it is first shown and wired to one another here.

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
namespace toolkit {
class KeyMap;
}
namespace transcript {
class TranscriptModel;
class TurnDiffPanel;
}  // namespace transcript
namespace dock {
class DockModel;
}
}  // namespace qc

Q_MOC_INCLUDE("ui/changes/turn_diff_panel.h")
Q_MOC_INCLUDE("ui/chat/dock/dock_model.h")
Q_MOC_INCLUDE("ui/chat/transcript/view/transcript_model.h")
Q_MOC_INCLUDE("ui/chat/view/chat_view.h")
Q_MOC_INCLUDE("ui/chat/view/start_screen.h")

namespace qc::chat {

class ChatView;
class StartScreenModel;

class ChatPane : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat feature")
  Q_PROPERTY(qc::chat::ChatView* view READ view_object CONSTANT)
  Q_PROPERTY(qc::transcript::TranscriptModel* transcript READ transcript_object CONSTANT)
  Q_PROPERTY(qc::dock::DockModel* dock READ dock_object CONSTANT)
  Q_PROPERTY(qc::transcript::TurnDiffPanel* diffPanel READ diff_panel_object CONSTANT)
  Q_PROPERTY(qc::chat::StartScreenModel* startScreen READ start_screen_object CONSTANT)
  Q_PROPERTY(QObject* session READ session_object CONSTANT)

 public:
  ChatPane(Workspace* workspace, Session* session, catalog::Catalog* catalog, jobs::Jobs* jobs,
           QObject* parent = nullptr);
  ~ChatPane() override;

  // The key map its views name shortcuts from (the window's).
  void set_key_map(const toolkit::KeyMap* keys);
  // The palette its models colour with (the window's ActivePalette). Given before the pane's QML
  // is made, that QML's bindings are read once with the right colours, not again at its end.
  void follow_palette(QObject* palette);

  ChatView& view() { return *view_; }
  transcript::TranscriptModel& transcript() { return *transcript_; }
  dock::DockModel& dock() { return *dock_; }
  transcript::TurnDiffPanel& diff_panel() { return *diff_; }
  StartScreenModel& start_screen() { return *start_; }
  Session* session() const;

  ChatView* view_object() const { return view_; }
  transcript::TranscriptModel* transcript_object() const { return transcript_; }
  dock::DockModel* dock_object() const { return dock_; }
  transcript::TurnDiffPanel* diff_panel_object() const { return diff_; }
  StartScreenModel* start_screen_object() const { return start_; }
  QObject* session_object() const;

 signals:
  // The transcript shows that timeline item (a subagent's call).
  void revealRequested(int item);

 private:
  ChatView* view_;
  transcript::TranscriptModel* transcript_;
  dock::DockModel* dock_;
  transcript::TurnDiffPanel* diff_;
  StartScreenModel* start_;
};

}  // namespace qc::chat
