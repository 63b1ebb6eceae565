#pragma once
// What the window's core and every feature registered with it may use: the application's services
// and its module pool (the App fills them in main; tests give their own).

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

namespace qc {
class Workspace;
namespace jobs {
class Jobs;
}
namespace settings {
class SettingsService;
}
namespace modules {
class ModuleHost;
}
namespace toolkit {
class AppHooks;
class KeyMap;
}
}  // namespace qc

namespace qc::ui {

struct WindowServices {
  Workspace* workspace = nullptr;
  // Without one, no setting is followed and features write none.
  settings::SettingsService* settings = nullptr;
  jobs::Jobs* jobs = nullptr;
  toolkit::KeyMap* key_map = nullptr;
  // The program's modules: features find the services they use there by type (the catalog, the
  // usage bar); none, or one without them, in most tests.
  const modules::ModuleHost* modules = nullptr;
  // The application's quit handlers (features end their own work there); none in most tests.
  toolkit::AppHooks* hooks = nullptr;
  // The window's palette (its ActivePalette): view models made in C++ colour with it from the
  // start, so their QML is not read again once it hands them the palette. None in most tests.
  QObject* palette = nullptr;
  // The application's clipboard and URL opener by default.
  std::function<void(const QString&)> clipboard;
  std::function<void(const QUrl&)> open_url;
};

}  // namespace qc::ui
