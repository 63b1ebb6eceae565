#pragma once
// The agent browser in the window: the right panel's "Browser" surface, one panel per thread,
// opened with its key or the surface picker; its width shared by every thread's panel; the
// header's light while a thread's session is live and another panel is in front.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>
#include <string_view>
#include <vector>

#include "ui/browser/browser_panel.h"
#include "ui/workspace/feature_host.h"

namespace qc::browser {
class BrowserWatch;
}

namespace qc::ui {

inline constexpr std::string_view kBrowserSurface = "browser-panel";

struct BrowserFeatureOptions {
  // The app's watch of live sessions; none: no thread counts as live.
  browser::BrowserWatch* watch = nullptr;
  // The panels' services; the window's jobs and clipboard fill what is left empty.
  BrowserPanelServices panel;
};

// The width the panel takes in a body of that width: the dragged width, else 45 % of the body; at
// least 420 px, and never more than leaves the chat its 360 px.
qreal browser_panel_width(std::optional<qreal> dragged, qreal body_width);

class BrowserFeature : public QObject, public Feature {
  Q_OBJECT
 public:
  explicit BrowserFeature(BrowserFeatureOptions options = {}) : options_(std::move(options)) {}
  // The panels the window leaves to a later deletion stop their streams now: at the program's end
  // nothing deletes them before the jobs are waited for.
  ~BrowserFeature() override;
  void attach(FeatureHost& host) override;

  // The width dragged for every thread's panel (not kept across runs).
  std::optional<qreal> dragged_width() const { return dragged_; }
  // The panels made so far, for the threads still there.
  std::vector<BrowserPanel*> panels() const;

 private:
  // Each panel learns whether it is the one shown.
  void update_active();

  BrowserFeatureOptions options_;
  FeatureHost* host_ = nullptr;
  std::optional<qreal> dragged_;
  std::vector<QPointer<BrowserPanel>> panels_;
};

}  // namespace qc::ui
