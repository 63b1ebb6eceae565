#include "main/app.h"

#include <QQmlEngine>
#include <QQuickView>

#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "mcp/mcp_services.h"

namespace qc {

namespace {
App* g_app = nullptr;
}

App::App()
    : jobs_(std::make_unique<jobs::Jobs>()),
      mcp_(std::make_unique<mcp::McpServices>()),
      engine_(new QQmlEngine(this)) {
  engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
  g_app = this;
}

App::~App() {
  delete main_window_;
  main_window_ = nullptr;
  if (g_app == this) g_app = nullptr;
}

App* App::instance() { return g_app; }

void App::set_catalog(std::unique_ptr<Catalog> catalog) { catalog_ = std::move(catalog); }

void App::adopt_main_window(QQuickView* window) {
  delete main_window_;
  main_window_ = window;
}

}  // namespace qc
