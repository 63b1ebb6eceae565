#include "ui/chat/view/chat_feature.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlExtensionPlugin>

#include "catalog/catalog.h"
#include "modules/module_host.h"
#include "ui/chat/view/chat_pane.h"
#include "ui/chat/view/chat_view.h"
#include "ui/chat/view/start_screen.h"
#include "ui/chat/view/switch_provider.h"
#include "ui/workspace/window_actions.h"
#include "usage/usage_bar_service.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(Quorline_ChatViewPlugin)

namespace qc::chat {
namespace {

constexpr std::string_view kChatView = "chat-view";

}  // namespace

ChatPane* chat_pane(const ui::FeatureHost& host, Session* thread) {
  return qobject_cast<ChatPane*>(host.panel_model(kChatView, thread));
}

void ChatFeature::attach(ui::FeatureHost& host) {
  ui::FeatureHost* h = &host;
  ui::Panel panel;
  panel.id = std::string(kChatView);
  panel.slot = ui::Slot::MainCard;
  panel.per_thread = true;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/ChatView/ChatView.qml"));
  panel.make = [h](Session* thread) -> QObject* {
    const ui::WindowServices& s = h->services();
    auto* pane = new ChatPane(s.workspace, thread, s.modules ? s.modules->find<catalog::Catalog>() : nullptr, s.jobs);
    pane->set_key_map(s.key_map);
    if (s.palette) pane->follow_palette(s.palette);
    pane->view().set_usage_bar(s.modules ? s.modules->find<usage::UsageBarService>() : nullptr);
    // The start screen's "Add project": the project palette.
    QObject::connect(&pane->start_screen(), &StartScreenModel::addProjectRequested, pane,
                     [host = ui::HostPointer(*h)] {
                       if (host) host->trigger(ui::OpenPalette("new-project"));
                     });
    // The model picker chose another instance's model: the thread goes on as a new thread there.
    ChatView* view = &pane->view();
    QObject::connect(view, &ChatView::switchProvider, pane, [view](const QString& instance, const QString& model) {
      switch_provider(*view, instance.toStdString(), model.toStdString());
    });
    return pane;
  };
  host.add_panel(std::move(panel));

  // The shown thread's chat, by the thread's id.
  const auto shown = [h](const std::string& id) -> ChatPane* {
    Workspace* ws = h->workspace();
    Session* a = ws ? ws->active() : nullptr;
    return a && a->id == id ? chat_pane(*h, a) : nullptr;
  };
  host.on_action<ui::FocusMainView>([shown](const ui::FocusMainView& focus) {
    if (ChatPane* pane = shown(focus.thread)) emit pane->view().focusComposer();
    return true;
  });
  host.on_action<ui::RevealItem>([shown](const ui::RevealItem& reveal) {
    if (ChatPane* pane = shown(reveal.thread)) emit pane->revealRequested(static_cast<int>(reveal.item));
    return true;
  });
  host.on_action<ui::AppendToComposer>([h](const ui::AppendToComposer& add) {
    Workspace* ws = h->workspace();
    Session* thread = ws ? ws->find_thread(add.thread) : nullptr;
    if (ChatPane* pane = thread ? chat_pane(*h, thread) : nullptr) pane->view().composer().append(add.text);
    return true;
  });
}

}  // namespace qc::chat
