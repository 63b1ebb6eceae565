#include "ui/browser/browser_module.h"

#include "browser/browser_watch.h"
#include "ui/browser/browser_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void BrowserModule::attach(modules::ModuleHost& host) {
  host.emplace<WindowFeature>(WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<Feature> {
    return std::make_unique<BrowserFeature>(BrowserFeatureOptions{pool.find<browser::BrowserWatch>(), {}});
  }});
}

}  // namespace qc::ui
