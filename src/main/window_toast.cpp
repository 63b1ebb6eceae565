#include "main/window_toast.h"

#include <QDesktopServices>
#include <QPointer>
#include <QQuickView>
#include <QUrl>
#include <utility>
#include <vector>

#include "toolkit/root_view.h"
#include "ui/sidebar/sidebar_text.h"

namespace qc {

namespace {

void post_in(toolkit::RootViewBase& root, const WorkspaceToast& toast) {
  root.toasts()->post(window_toast(toast, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }));
}

}  // namespace

toolkit::Toast window_toast(const WorkspaceToast& toast, const std::function<void(const QString& url)>& open_url) {
  toolkit::Toast t;
  t.kind = QString::fromStdString(toast.kind);
  t.title = QString::fromStdString(toast.title);
  t.message = QString::fromStdString(toast.message);
  // A failure stays until the user has read and dismissed it.
  if (toast.kind == "error") t.lifetime_ms = 0;
  if (toast.link && sidebar::is_web_address(toast.link->url)) {
    t.action_id = QString::fromStdString(toast.link->id);
    t.action_label = QString::fromStdString(toast.link->label);
    t.on_action = [open_url, url = QString::fromStdString(toast.link->url)] {
      if (open_url) open_url(url);
    };
    // Long enough to reach the button.
    if (t.lifetime_ms > 0) t.lifetime_ms = 10'000;
  } else if (toast.button && toast.button->run) {
    t.action_id = QString::fromStdString(toast.button->id);
    t.action_label = QString::fromStdString(toast.button->label);
    t.action_danger = toast.button->danger;
    t.on_action = toast.button->run;
    if (t.lifetime_ms > 0) t.lifetime_ms = 10'000;
  }
  return t;
}

WindowToasts::WindowToasts(QQuickView& window) : QObject(&window), window_(window) {}

std::function<void(WorkspaceToast)> WindowToasts::poster() {
  return [self = QPointer<WindowToasts>(this)](WorkspaceToast toast) {
    if (self) self->post(std::move(toast));
  };
}

void WindowToasts::post(WorkspaceToast toast) {
  if (auto* root = toolkit::root_view(&window_)) {
    post_in(*root, toast);
    return;
  }
  waiting_.push_back(std::move(toast));
}

void WindowToasts::root_made() {
  auto* root = toolkit::root_view(&window_);
  if (!root) return;
  std::vector<WorkspaceToast> toasts = std::move(waiting_);
  for (const WorkspaceToast& toast : toasts) post_in(*root, toast);
}

}  // namespace qc
