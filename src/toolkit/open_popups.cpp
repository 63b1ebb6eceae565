#include "toolkit/open_popups.h"

#include <algorithm>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace qc::toolkit {
namespace {

// Controls' Popup::CloseOnEscape.
constexpr int kPopupCloseOnEscape = 0x10;

QQuickItem* popup_overlay(QQuickWindow* window) {
  if (!window || !window->contentItem()) return nullptr;
  for (QQuickItem* child : window->contentItem()->childItems())
    if (child->inherits("QQuickOverlay")) return child;
  return nullptr;
}

// Popups hang off the item they are declared in (or off another popup), not off the item the
// overlay shows them in, so the whole tree is searched.
void collect_popups(QObject* object, QSet<QObject*>& seen, std::vector<QObject*>& out) {
  if (!object || seen.contains(object)) return;
  seen.insert(object);
  if (object->inherits("QQuickPopup")) out.push_back(object);
  for (QObject* child : object->children()) collect_popups(child, seen, out);
  if (auto* item = qobject_cast<QQuickItem*>(object))
    for (QQuickItem* child : item->childItems()) collect_popups(child, seen, out);
}

}  // namespace

std::vector<QObject*> open_popups(QQuickWindow* window) {
  QQuickItem* overlay = popup_overlay(window);
  if (!overlay) return {};
  // The overlay shows one item per open popup, in stacking order; most of the time there is none.
  std::vector<QQuickItem*> shown;
  for (QQuickItem* child : overlay->childItems())
    if (child->isVisible() && child->inherits("QQuickPopupItem")) shown.push_back(child);
  if (shown.empty()) return {};
  // Topmost first: the higher z, and among equals the later one.
  std::reverse(shown.begin(), shown.end());
  std::stable_sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() > b->z(); });

  QSet<QObject*> seen;
  std::vector<QObject*> popups;
  collect_popups(window->contentItem(), seen, popups);
  std::vector<QObject*> out;
  for (QQuickItem* item : shown) {
    // A popup and the item that shows it share their content item.
    QObject* content = item->property("contentItem").value<QObject*>();
    if (!content) continue;
    for (QObject* popup : popups) {
      if (popup->inherits("QQuickToolTip") || !popup->property("visible").toBool()) continue;
      if (popup->property("contentItem").value<QObject*>() != content) continue;
      out.push_back(popup);
      break;
    }
  }
  return out;
}

bool close_top_popup(QQuickWindow* window) {
  const std::vector<QObject*> popups = open_popups(window);
  // One that does not close on Escape answers it through its own bindings (a palette's field, a
  // popover its view closes).
  if (popups.empty() || !(popups.front()->property("closePolicy").toInt() & kPopupCloseOnEscape)) return false;
  QMetaObject::invokeMethod(popups.front(), "close");
  return true;
}

}  // namespace qc::toolkit
