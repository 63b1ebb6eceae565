#include "ui/chat/view/chat_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlExtensionPlugin>

#include "ui/chat/view/chat_pane.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/start_screen.h"
#include "ui/chat/view/switch_provider.h"
#include "ui/workspace/frame_model.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_ChatViewPlugin)

namespace qc::chat {
namespace {

constexpr std::string_view kChatView = "chat-view";

}  // namespace

ChatPane* chat_pane(ui::FrameModel& frame, Session* thread) {
  return qobject_cast<ChatPane*>(frame.panel_model(kChatView, thread));
}

void ChatFeature::attach(ui::FeatureHost& host) {
  ui::FrameModel& frame = host.frame();
  QPointer<ui::FrameModel> guard(&frame);
  ui::Panel panel;
  panel.id = std::string(kChatView);
  panel.slot = ui::Slot::MainCard;
  panel.per_thread = true;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/ChatView/ChatView.qml"));
  panel.make = [guard](Session* thread) -> QObject* {
    if (!guard) return nullptr;
    const ui::WindowServices& s = guard->services();
    auto* pane = new ChatPane(guard->workspace(), thread, s.catalog, s.jobs);
    pane->view().set_usage_bar(s.usage_bar);
    // The start screen's "Add project": the project palette.
    QObject::connect(&pane->start_screen(), &StartScreenModel::addProjectRequested, guard.data(),
                     [guard] { emit guard->paletteRequested(QStringLiteral("new-project")); });
    // The model picker chose another agent's model: the thread goes on as a new thread there.
    ChatView* view = &pane->view();
    QObject::connect(view, &ChatView::switchProvider, pane, [view](const QString& instance, const QString& model) {
      switch_provider(*view, instance.toStdString(), model.toStdString());
    });
    return pane;
  };
  host.add_panel(std::move(panel));

  QObject::connect(&frame, &ui::FrameModel::mainFocusRequested, &frame, [guard](const QString& id) {
    Workspace* ws = guard ? guard->workspace() : nullptr;
    Session* a = ws ? ws->active() : nullptr;
    if (!a || QString::fromStdString(a->id) != id) return;
    if (ChatPane* pane = chat_pane(*guard, a)) emit pane->view().focusComposer();
  });
  QObject::connect(&frame, &ui::FrameModel::composerTextRequested, &frame, [guard](const QString& id, const QString& text) {
    Workspace* ws = guard ? guard->workspace() : nullptr;
    Session* thread = nullptr;
    for (Session* s : ws ? ws->threads() : std::vector<Session*>{})
      if (QString::fromStdString(s->id) == id) thread = s;
    if (ChatPane* pane = thread ? chat_pane(*guard, thread) : nullptr) pane->view().append_to_composer(text.toStdString());
  });
  QObject::connect(&frame, &ui::FrameModel::itemRevealRequested, &frame, [guard](const QString& id, int item) {
    Workspace* ws = guard ? guard->workspace() : nullptr;
    Session* a = ws ? ws->active() : nullptr;
    if (!a || item < 0 || QString::fromStdString(a->id) != id) return;
    if (ChatPane* pane = chat_pane(*guard, a)) emit pane->revealRequested(item);
  });
}

}  // namespace qc::chat
