#include "ui/metal/box_material.h"

#include <QSGMaterialShader>
#include <cstring>

namespace qc::metal {
namespace {

class BoxShader : public QSGMaterialShader {
 public:
  BoxShader() {
    setShaderFileName(VertexStage, QStringLiteral(":/qc/metal/shaders/box.vert.qsb"));
    setShaderFileName(FragmentStage, QStringLiteral(":/qc/metal/shaders/box.frag.qsb"));
  }

  bool updateUniformData(RenderState& state, QSGMaterial* now, QSGMaterial*) override {
    QByteArray* buf = state.uniformData();
    Q_ASSERT(buf->size() >= 624);
    if (state.isMatrixDirty()) {
      const QMatrix4x4 m = state.combinedMatrix();
      std::memcpy(buf->data(), m.constData(), 64);
    }
    if (state.isOpacityDirty()) {
      const float opacity = state.opacity();
      std::memcpy(buf->data() + 64, &opacity, 4);
    }
    const auto* mat = static_cast<BoxMaterial*>(now);
    std::memcpy(buf->data() + 68, &mat->block, sizeof(BoxBlock));
    return true;
  }
};

void put(float* dst, const Premul& c) {
  dst[0] = c.r;
  dst[1] = c.g;
  dst[2] = c.b;
  dst[3] = c.a;
}

}  // namespace

BoxBlock box_block(const PreparedBox& box, float px) {
  BoxBlock b;
  b.px = px;
  b.box[0] = box.width;
  b.box[1] = box.height;
  b.box[2] = box.radius;
  b.box[3] = box.has_fill ? 1.0f : 0.0f;
  put(b.fill_from, box.fill_from);
  put(b.fill_to, box.fill_to);
  b.grad[0] = box.gx;
  b.grad[1] = box.gy;
  b.grad[2] = box.g0;
  int i = 0;
  auto add = [&](const BoxLayer& l) {
    if (i >= kMaxBoxLayers) return;
    b.rect[i][0] = l.x0;
    b.rect[i][1] = l.y0;
    b.rect[i][2] = l.x1;
    b.rect[i][3] = l.y1;
    b.shape[i][0] = l.sigma;
    b.shape[i][1] = l.radius;
    put(b.color[i], l.color);
    ++i;
  };
  for (const BoxLayer& l : box.outer) add(l);
  b.outer_count = float(i);
  for (const BoxLayer& l : box.inset) add(l);
  b.inset_count = float(i) - b.outer_count;
  return b;
}

BoxMaterial::BoxMaterial() { setFlag(Blending, true); }

QSGMaterialType* BoxMaterial::type() const {
  static QSGMaterialType t;
  return &t;
}

QSGMaterialShader* BoxMaterial::createShader(QSGRendererInterface::RenderMode) const { return new BoxShader; }

int BoxMaterial::compare(const QSGMaterial* other) const {
  // Equal blocks let the renderer batch identical boxes (a column of equal buttons).
  return std::memcmp(&block, &static_cast<const BoxMaterial*>(other)->block, sizeof(BoxBlock));
}

}  // namespace qc::metal
