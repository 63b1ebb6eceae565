#include "ui/metal/direct_paint_node.h"

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

namespace qc::metal {

void DirectPaintNode::render(const RenderState* state) {
  auto* painter = static_cast<QPainter*>(
      window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
  if (!painter) return;
  painter->save();
  const QRegion* clip = state->clipRegion();
  const bool clipped = clip && !clip->isEmpty();
  if (clipped) painter->setClipRegion(*clip, Qt::ReplaceClip);
  painter->setTransform(matrix()->toTransform());
  painter->setOpacity(inheritedOpacity());
  if (clip_to_rect_) painter->setClipRect(rect(), clipped ? Qt::IntersectClip : Qt::ReplaceClip);
  paint(painter);
  painter->restore();
}

}  // namespace qc::metal
