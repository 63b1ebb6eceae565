#include "browser/browser_panel.h"

namespace qc {

void BrowserPanel::set_shown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  inner_.shown = shown;
  emit changed();
}

void update_shown_browser_panels(const std::vector<BrowserPanel*>& panels, BrowserPanel* shown,
                                 QPointer<BrowserPanel>& last_shown) {
  if (last_shown.data() == shown) return;
  for (BrowserPanel* p : panels)
    if (p) p->set_shown(p == shown);
  last_shown = shown;
}

}  // namespace qc
