#pragma once
// The right panel's surface picker, and the browser's surface until the agent browser is built.

#include <functional>
#include <string>

#include "ui/workspace/feature_host.h"

namespace qc::ui {

class SurfacesFeature : public Feature {
 public:
  // Whether the agent browser runs a session for the thread id; none known by default.
  explicit SurfacesFeature(std::function<bool(const std::string&)> browser_live = {})
      : browser_live_(std::move(browser_live)) {}
  void attach(FeatureHost& host) override;

 private:
  std::function<bool(const std::string&)> browser_live_;
};

}  // namespace qc::ui
