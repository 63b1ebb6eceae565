#pragma once
// A window feature a module brings: each window's frame makes its own from it, in the order the
// modules are listed (the order the features stack).

#include <functional>
#include <memory>

namespace qc::modules {
class ModuleHost;
}

namespace qc::ui {

class Feature;
class FrameModel;

struct WindowFeature {
  std::function<std::unique_ptr<Feature>(const modules::ModuleHost& host)> make;
};

// A feature made with no arguments.
template <typename F>
WindowFeature window_feature() {
  return {[](const modules::ModuleHost&) -> std::unique_ptr<Feature> { return std::make_unique<F>(); }};
}

// Registers every window feature of the pool with the frame, before its root view loads.
void add_window_features(FrameModel& frame, const modules::ModuleHost& host);

}  // namespace qc::ui
