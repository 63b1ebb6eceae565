#pragma once
// What the window's core and every feature registered with it may use: the application's services
// (the App fills them in main; tests give their own).

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

namespace qc {
class Workspace;
namespace catalog {
class Catalog;
}
namespace jobs {
class Jobs;
}
namespace settings {
class SettingsService;
}
namespace toolkit {
class AppHooks;
class KeyMap;
}
namespace usage {
class UsageBarService;
}
}  // namespace qc

namespace qc::ui {

struct WindowServices {
  Workspace* workspace = nullptr;
  // Without one, no setting is followed and features write none.
  settings::SettingsService* settings = nullptr;
  jobs::Jobs* jobs = nullptr;
  toolkit::KeyMap* key_map = nullptr;
  catalog::Catalog* catalog = nullptr;
  // The application's quit handlers (features end their own work there); none in most tests.
  toolkit::AppHooks* hooks = nullptr;
  // The chat's usage bar: the Codex reading and its refresh.
  ::qc::usage::UsageBarService* usage_bar = nullptr;
  // The application's clipboard and URL opener by default.
  std::function<void(const QString&)> clipboard;
  std::function<void(const QUrl&)> open_url;
};

}  // namespace qc::ui
