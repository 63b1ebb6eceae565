#include "browser/browser_watch.h"

namespace qc {

BrowserWatch::BrowserWatch(QObject* parent) : QObject(parent) {}

BrowserWatch* install_browser_watch(QObject* owner) {
  auto* watch = new BrowserWatch(owner);
  watch->setObjectName(QStringLiteral("browser-watch"));
  return watch;
}

}  // namespace qc
