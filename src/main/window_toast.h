#pragma once
// What the workspace's notices look like as the window's toasts: kind, title and message, a
// "View PR" button only for a web address (the address comes from gh's output) or a button of the
// program's own ("Delete anyway"), and how long each stays (an error until it is dismissed).

#include <QtCore/QString>

#include <functional>

#include "toolkit/toast_model.h"
#include "workspace/workspace_services.h"

namespace qc {

toolkit::Toast window_toast(const WorkspaceToast& toast, const std::function<void(const QString& url)>& open_url);

}  // namespace qc
