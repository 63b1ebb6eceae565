#include "ui/browser/browser_feature.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>

#include "actions/actions.h"
#include "browser/browser_watch.h"
#include "session/session.h"
#include "ui/workspace/frame_rules.h"

Q_IMPORT_QML_PLUGIN(Quorline_BrowserPlugin)

namespace qc::ui {

qreal browser_panel_width(std::optional<qreal> dragged, qreal body_width) {
  qreal width = dragged ? *dragged : body_width * 0.45;
  width = std::max<qreal>(width, 420);
  return std::max<qreal>(0, std::min<qreal>(width, body_width - kWideSurfaceChatMinWidth));
}

BrowserFeature::~BrowserFeature() {
  for (const auto& p : panels_)
    if (p) p->session().stop();
}

std::vector<BrowserPanel*> BrowserFeature::panels() const {
  std::vector<BrowserPanel*> out;
  for (const auto& p : panels_)
    if (p) out.push_back(p);
  return out;
}

void BrowserFeature::attach(FeatureHost& host) {
  host_ = &host;
  FeatureHost* frame = &host;
  BrowserPanelServices services = options_.panel;
  if (!services.jobs) services.jobs = host.services().jobs;
  if (!services.copy_text) services.copy_text = host.services().clipboard;
  if (!services.clipboard_text)
    services.clipboard_text = [] {
      const QClipboard* c = QGuiApplication::clipboard();
      return c ? c->text() : QString();
    };

  Panel panel;
  panel.id = std::string(kBrowserSurface);
  panel.slot = Slot::RightPanel;
  panel.per_thread = true;
  panel.component = QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Browser/BrowserPanel.qml"));
  panel.surface = SurfaceEntry{"Browser", "B", "globe", true};
  panel.make = [this, frame, services](Session* thread) -> QObject* {
    if (!thread || !services.jobs) return nullptr;
    auto* p = new BrowserPanel(thread->id, services);
    // The panel may outlive the window until the event loop deletes it.
    const HostPointer host(*frame);
    p->set_width_source([this, host] { return browser_panel_width(dragged_, host ? host->body_width() : 0); });
    p->set_close_tooltip([host] {
      const auto key = host ? host->shortcut_label<actions::ToggleBrowser>() : std::nullopt;
      return key ? QStringLiteral("Close browser (%1)").arg(QString::fromStdString(*key)) : QStringLiteral("Close browser");
    });
    connect(p, &BrowserPanel::closeRequested, this, [host, thread = QPointer<Session>(thread)] {
      if (thread && host) host->set_surface_of(*thread, std::nullopt);
    });
    connect(p, &BrowserPanel::widthDragged, this, [this](qreal width) {
      dragged_ = width;
      if (host_) host_->refresh();
    });
    panels_.emplace_back(p);
    return p;
  };
  panel.width = [this](qreal body) { return browser_panel_width(dragged_, body); };
  if (browser::BrowserWatch* watch = options_.watch) {
    QPointer<browser::BrowserWatch> guard(watch);
    panel.live = [guard](Session& active) { return LiveState{guard && guard->thread_live(active.id), false}; };
    connect(watch, &browser::BrowserWatch::changed, this, [this] {
      if (host_) host_->refresh();
    });
  }
  host.add_panel(std::move(panel));

  host.on_action<actions::ToggleBrowser>([frame] {
    frame->toggle_surface(std::string(kBrowserSurface));
    return true;
  });
  // Only the shown panel streams; each follows the width it is given.
  host.on_frame_change(FrameChange::ActiveThread | FrameChange::Surface | FrameChange::Layout, this,
                       [this] { update_active(); });
}

void BrowserFeature::update_active() {
  if (!host_) return;
  std::erase_if(panels_, [](const QPointer<BrowserPanel>& p) { return p.isNull(); });
  BrowserPanel* shown = host_->panel_shown(kBrowserSurface)
                            ? qobject_cast<BrowserPanel*>(host_->panel_model(kBrowserSurface))
                            : nullptr;
  for (const auto& p : panels_) {
    p->set_active(p == shown);
    p->refresh_width();
  }
}

}  // namespace qc::ui
