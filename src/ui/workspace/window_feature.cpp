#include "ui/workspace/window_feature.h"

#include "modules/module_host.h"
#include "ui/workspace/frame_model.h"

namespace qc::ui {

void add_window_features(FrameModel& frame, const modules::ModuleHost& host) {
  for (const WindowFeature* feature : host.all<WindowFeature>())
    if (auto made = feature->make(host)) frame.add_feature(std::move(made));
}

}  // namespace qc::ui
