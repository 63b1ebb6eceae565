#pragma once
// What the workspace's notices look like as the window's toasts: kind, title and message, a
// "View PR" button only for a web address (the address comes from gh's output) or a button of the
// program's own ("Delete anyway"), and how long each stays (an error until it is dismissed).

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <vector>

class QQuickView;

#include "toolkit/toast_model.h"
#include "workspace/workspace_services.h"

namespace qc {

toolkit::Toast window_toast(const WorkspaceToast& toast, const std::function<void(const QString& url)>& open_url);

// The toasts of a window's root view (a web address opens in the desktop's browser). Those that
// come before the root view is made (the saved threads are restored while its QML still
// compiles) wait for `root_made`.
class WindowToasts : public QObject {
 public:
  explicit WindowToasts(QQuickView& window);  // the window's child
  // Posts in the window; nothing once the window is gone.
  std::function<void(WorkspaceToast)> poster();
  void root_made();

 private:
  void post(WorkspaceToast toast);

  QQuickView& window_;
  std::vector<WorkspaceToast> waiting_;
};

}  // namespace qc
