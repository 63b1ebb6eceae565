#pragma once
// On the software renderer an item can paint straight into the window's frame, from a copy of
// its state taken while the scene is synchronised: no image of its own to clear, fill and copy out.
#include <QtQuick/QSGRenderNode>

class QPainter;
class QQuickWindow;

namespace qc::metal {

class DirectPaintNode : public QSGRenderNode {
 public:
  // `clip_to_rect`: the painting may reach past `rect()` and is cut there.
  DirectPaintNode(QQuickWindow* window, bool clip_to_rect) : window_(window), clip_to_rect_(clip_to_rect) {}

  void render(const RenderState* state) override;
  StateFlags changedStates() const override { return {}; }

 protected:
  // Paints in the item's own coordinates.
  virtual void paint(QPainter* painter) = 0;

 private:
  QQuickWindow* window_;
  bool clip_to_rect_;
};

}  // namespace qc::metal
