#pragma once
// The window's open popups (Controls' Popup, Menu and the popovers built on them), which take
// Escape before any key binding does.
#include <vector>

class QObject;
class QQuickWindow;

namespace qc::toolkit {

// The popups open in `window`, topmost first; tooltips are left out, since they only follow the
// pointer and never hold the keys.
std::vector<QObject*> open_popups(QQuickWindow* window);

// Closes the topmost of them when it closes on Escape; answers whether it did.
bool close_top_popup(QQuickWindow* window);

}  // namespace qc::toolkit
