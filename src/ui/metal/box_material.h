#pragma once
// The scene-graph material of ShadowBox: the prepared box as one uniform block.
#include <QSGMaterial>

#include "ui/metal/box_paint.h"

namespace qc::metal {

// std140 layout of the shader's block after qt_Matrix and qt_Opacity (offset 68).
struct BoxBlock {
  float px = 1, outer_count = 0, inset_count = 0;
  float box[4] = {};
  float fill_from[4] = {};
  float fill_to[4] = {};
  float grad[4] = {};
  float rect[kMaxBoxLayers][4] = {};
  float shape[kMaxBoxLayers][4] = {};
  float color[kMaxBoxLayers][4] = {};
};
static_assert(sizeof(BoxBlock) == 624 - 68);

BoxBlock box_block(const PreparedBox& box, float px);

class BoxMaterial : public QSGMaterial {
 public:
  BoxMaterial();
  QSGMaterialType* type() const override;
  QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override;
  int compare(const QSGMaterial* other) const override;

  BoxBlock block;
};

}  // namespace qc::metal
