#include "ui/metal/shadow_box.h"
#include "core/report.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGVertexColorMaterial>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "jobs/jobs.h"
#include "ui/metal/box_material.h"
#include "ui/metal/box_patch.h"
#include "ui/metal/raster_cache.h"
#include "ui/metal/shadow_list_value.h"
#include "ui/metal/theme.h"

namespace qc::metal {
namespace {

ShadowPath g_shadow_path = ShadowPath::automatic;

// Logical pixels from which a cut box is drawn from its whole image: a panel, not a row, a
// bubble or a code block, which a list makes and a stream grows many of.
constexpr float kMinWholeSide = 250;

// Vertex colours drawn unblended: a panel's opaque interior as rows of flat colour.
class OpaqueRowsMaterial : public QSGVertexColorMaterial {
 public:
  OpaqueRowsMaterial() { setFlag(Blending, false); }

 protected:
  QSGMaterialType* type() const override {
    static QSGMaterialType kind;
    return &kind;
  }
};

// The rows of `runs` laid over `target`, the interior's rectangle in item coordinates (`rows`
// device pixels high).
void place_rows(QSGGeometryNode* node, const std::vector<ColorRun>& runs, const QRectF& target, int rows) {
  QSGGeometry* g = node->geometry();
  g->allocate(int(runs.size()) * 4, int(runs.size()) * 6);
  auto* v = g->vertexDataAsColoredPoint2D();
  quint16* index = g->indexDataAsUShort();
  const double step = target.height() / rows;
  const float left = float(target.left()), right = float(target.right());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const QRgb c = runs[i].color;
    const auto r = uchar(qRed(c)), gr = uchar(qGreen(c)), b = uchar(qBlue(c)), a = uchar(qAlpha(c));
    const float top = float(target.top() + runs[i].from * step), bottom = float(target.top() + runs[i].to * step);
    v[4 * i + 0].set(left, top, r, gr, b, a);
    v[4 * i + 1].set(right, top, r, gr, b, a);
    v[4 * i + 2].set(left, bottom, r, gr, b, a);
    v[4 * i + 3].set(right, bottom, r, gr, b, a);
    const auto at = quint16(4 * i);
    const quint16 six[] = {at, quint16(at + 1), quint16(at + 2), quint16(at + 1), quint16(at + 3), quint16(at + 2)};
    std::copy(std::begin(six), std::end(six), index + 6 * i);
  }
  node->markDirty(QSGNode::DirtyGeometry);
}

// The software path's box: pieces of one rasterised image, the strip between the corners
// stretched. The pieces share the texture this node owns.
class RasterBoxNode : public QSGNode {
 public:
  QSGTexture* texture() const { return texture_.get(); }
  std::unique_ptr<QSGTexture> take_texture() { return std::move(texture_); }
  std::unique_ptr<QSGTexture> take_opaque() { return std::move(opaque_); }
  bool has_rows() const { return rows_; }

  // Places the pieces over the children made for them. `fresh`, when given, replaces the
  // texture; the old one goes only once no piece shows it. The opaque piece is drawn from
  // `runs` where the node was made with rows, else from the opaque copy.
  void place(const std::vector<PatchPiece>& pieces, std::unique_ptr<QSGTexture> fresh,
             std::unique_ptr<QSGTexture> fresh_opaque = {}, const std::vector<ColorRun>& runs = {}, int rows = 0) {
    if (fresh) texture_.swap(fresh);
    if (fresh_opaque) opaque_.swap(fresh_opaque);
    QSGNode* child = firstChild();
    for (const PatchPiece& p : pieces) {
      if (p.opaque && rows_) {
        place_rows(static_cast<QSGGeometryNode*>(child), runs, p.target, rows);
        child = child->nextSibling();
        continue;
      }
      auto* piece = static_cast<QSGImageNode*>(child);
      piece->setTexture(p.opaque ? opaque_.get() : texture_.get());
      // A stretched strip is uniform along its stretch: the nearest pixel is the exact one.
      piece->setFiltering(p.stretched ? QSGTexture::Nearest : QSGTexture::Linear);
      piece->setRect(p.target);
      piece->setSourceRect(p.source);
      child = child->nextSibling();
    }
  }

  // A node of `count` pieces, the last of them rows of flat colour with `rows`. Made whole
  // before it joins the tree: the software renderer does not follow pieces added to or removed
  // from a node it already draws.
  static RasterBoxNode* make(QQuickWindow* win, std::size_t count, bool rows = false) {
    auto* node = new RasterBoxNode;
    node->rows_ = rows && count > 0;
    for (std::size_t i = 0; i < count - (node->rows_ ? 1 : 0); ++i) {
      QSGImageNode* piece = win->createImageNode();
      piece->setOwnsTexture(false);
      node->appendChildNode(piece);
    }
    if (node->rows_) {
      auto* fill = new QSGGeometryNode;
      auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0);
      geometry->setDrawingMode(QSGGeometry::DrawTriangles);
      fill->setGeometry(geometry);
      fill->setFlag(QSGNode::OwnsGeometry);
      fill->setMaterial(new OpaqueRowsMaterial);
      fill->setFlag(QSGNode::OwnsMaterial);
      node->appendChildNode(fill);
    }
    return node;
  }

  ~RasterBoxNode() override {
    // The pieces point at the texture: they go first.
    while (QSGNode* n = firstChild()) {
      removeChildNode(n);
      delete n;
    }
  }

 private:
  std::unique_ptr<QSGTexture> texture_;
  // A panel's opaque interior without its alpha channel: the OpenGL renderer draws it in its
  // opaque pass, unblended and hiding what lies under it, instead of blending the whole panel.
  std::unique_ptr<QSGTexture> opaque_;
  bool rows_ = false;  // the opaque piece is rows of flat colour
};

// Whether a box of `params` is drawn from its whole image (rather than stretched pieces).
bool drawn_whole(const BoxPatch& patch, const BoxParams& params) {
  return (patch.cut_x > 0 || patch.cut_y > 0) && std::min(params.width, params.height) >= kMinWholeSide;
}

// The image a box of `patch` is drawn from: the shortened raster, expanded to the box's size
// where it is drawn whole.
QImage box_image(const BoxPatch& patch, const std::string& descriptor, std::uint64_t key, bool whole, float dpr,
                 jobs::Jobs* jobs) {
  QImage img = shared_raster_cache().get(key, descriptor, [&] { return rasterize_box(prepare_box(patch.raster), dpr, jobs); });
  return whole ? expand_patch(patch, img, dpr) : img;
}

Premul premul_of(const QColor& c) {
  float r, g, b, a;
  c.getRgbF(&r, &g, &b, &a);
  return {r * a, g * a, b * a, a};
}

}  // namespace

ShadowList shadow_list_from(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<ShadowList>()) return value.value<ShadowList>();
  if (value.metaType() == QMetaType::fromType<QString>()) {
    const QByteArray text = value.toString().toUtf8();
    auto parsed = parse_box_shadow(std::string_view(text.constData(), size_t(text.size())));
    if (parsed) return *parsed;
    report_line(parsed.error());
  }
  return {};
}

ShadowBox::ShadowBox(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void ShadowBox::changed() {
  emit lookChanged();
  update();
}

void ShadowBox::setRadius(qreal r) {
  if (r == radius_) return;
  radius_ = r;
  changed();
}
void ShadowBox::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  changed();
}
void ShadowBox::setGradientFrom(const QColor& c) {
  if (c == from_) return;
  from_ = c;
  changed();
}
void ShadowBox::setGradientTo(const QColor& c) {
  if (c == to_) return;
  to_ = c;
  changed();
}
void ShadowBox::setGradientAngle(qreal a) {
  if (a == angle_) return;
  angle_ = a;
  changed();
}
void ShadowBox::setGradientFromStop(qreal s) {
  if (s == from_stop_) return;
  from_stop_ = s;
  changed();
}
void ShadowBox::setGradientToStop(qreal s) {
  if (s == to_stop_) return;
  to_stop_ = s;
  changed();
}
void ShadowBox::setShadows(const QVariant& v) {
  ShadowList list = shadow_list_from(v);
  shadows_value_ = v;
  if (list == shadows_) return;
  shadows_ = std::move(list);
  changed();
}

QVariant ShadowBox::face() const { return QVariant::fromValue(BoxFace{from_, to_, shadows_}); }

void ShadowBox::setFace(const QVariant& v) {
  if (v.metaType() != QMetaType::fromType<BoxFace>()) return;
  const BoxFace& f = *static_cast<const BoxFace*>(v.constData());
  if (f.from == from_ && f.to == to_ && f.shadows == shadows_) return;
  from_ = f.from;
  to_ = f.to;
  shadows_ = f.shadows;
  shadows_value_ = shadow_value(f.shadows);
  changed();
}

void ShadowBox::set_path(ShadowPath path) { g_shadow_path = path; }

BoxParams ShadowBox::params() const {
  BoxParams s;
  s.width = float(width());
  s.height = float(height());
  s.radius = float(radius_);
  if (from_.isValid() && (from_.alpha() > 0 || (to_.isValid() && to_.alpha() > 0))) {
    QColor to = to_.isValid() ? to_ : from_;
    s.fill = BoxFill{premul_of(from_), premul_of(to), float(angle_), float(from_stop_), float(to_stop_)};
  } else if (color_.isValid() && color_.alpha() > 0) {
    s.fill = solid_fill(premul_of(color_));
  }
  s.shadows = shadows_;
  return s;
}

void ShadowBox::itemChange(ItemChange change, const ItemChangeData& value) {
  // Looked up here on the UI thread; the render thread only reads it while the UI thread waits.
  if (change == ItemSceneChange) {
    jobs_ = jobs_of(qmlEngine(this));
    raster_window_ = -1;
  }
  if (change == ItemVisibleHasChanged && value.boolValue && raster_deferred_) {
    raster_deferred_ = false;
    update();
  }
  QQuickItem::itemChange(change, value);
  // A box made with its size, or hidden until now, is expanded from here.
  if (change == ItemSceneChange || (change == ItemVisibleHasChanged && value.boolValue)) expand_ahead();
}

void ShadowBox::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  if (now.size() != before.size()) {
    expand_ahead();
    update();
  }
}

void ShadowBox::expand_ahead() {
  QQuickWindow* win = window();
  // Only before the first paint (a resize drag would start an expansion at every step), and
  // where the window is known to rasterise: on OpenGL that is found out by the first paint.
  if (!win || !jobs_ || drawn_width_ >= 0 || !isVisible() || width() <= 0 || height() <= 0 || !paints()) return;
  if (raster_window_ == 0) return;
  const QSGRendererInterface* renderer = win->rendererInterface();
  if (raster_window_ < 0 && (!renderer || renderer->graphicsApi() != QSGRendererInterface::Software)) return;
  const BoxParams s = params();
  const float dpr = float(win->effectiveDevicePixelRatio());
  const BoxPatch patch = plan_patch(s, dpr);
  if (!drawn_whole(patch, s)) return;
  std::string descriptor = box_descriptor(patch.raster, dpr);
  const std::uint64_t key = descriptor_key(descriptor);
  if (whole_ahead_ && whole_ahead_->key == key && whole_ahead_->width == s.width && whole_ahead_->height == s.height)
    return;
  auto made = std::make_shared<std::promise<QImage>>();
  auto taken = std::make_shared<std::atomic<bool>>(false);
  whole_ahead_ = WholeAhead{key, s.width, s.height, taken, made->get_future().share()};
  jobs_->run([made, taken, patch, descriptor = std::move(descriptor), key, dpr, jobs = jobs_] {
    made->set_value(taken->exchange(true) ? QImage() : box_image(patch, descriptor, key, true, dpr, jobs));
  });
}

bool ShadowBox::paints() const {
  auto shows = [](const QColor& c) { return c.isValid() && c.alpha() > 0; };
  return shows(color_) || shows(from_) || shows(to_) || !shadows_.empty();
}

QSGNode* ShadowBox::empty_node(QQuickWindow* win, QSGNode* old) {
  // A box that paints nothing (a list row's face at rest) draws nothing on OpenGL. The software
  // renderer gets one clear rectangle over the box: it paints nothing either, yet its bounds
  // keep the renderer's dirty region to a few rectangles while a list of such boxes scrolls
  // (without them the region is the union of every small text, and each node is tested
  // against all of it).
  texture_key_ = 0;
  QSGRectangleNode* node = empty_drawn_ ? static_cast<QSGRectangleNode*>(old) : nullptr;
  if (!node) delete old;
  empty_drawn_ = false;
  if (win->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
    delete node;
    return nullptr;
  }
  if (!node) {
    node = win->createRectangleNode();
    node->setColor(Qt::transparent);
  }
  // Grown a little past the box, which costs nothing as it paints nothing: rows a few pixels
  // apart join into one rectangle of the region instead of one per row.
  node->setRect(boundingRect().adjusted(-2, -2, 2, 2));
  empty_drawn_ = true;
  return node;
}

QSGNode* ShadowBox::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QQuickWindow* win = window();
  if (!win || width() <= 0 || height() <= 0) {
    delete old;
    texture_key_ = 0;
    empty_drawn_ = false;
    return nullptr;
  }
  if (!paints()) return empty_node(win, old);
  if (empty_drawn_) {  // the clear rectangle goes
    delete old;
    old = nullptr;
    empty_drawn_ = false;
  }
  const float dpr = float(win->effectiveDevicePixelRatio());
  if (raster_window_ < 0) raster_window_ = boxes_rasterised(win, g_shadow_path) ? 1 : 0;
  const bool raster = raster_window_ == 1;
  if (old && raster != raster_node_) {
    delete old;
    old = nullptr;
    texture_key_ = 0;
  }
  raster_node_ = raster;
  // A hidden box (a closed dialog, a popover's card) is rasterised once it shows: at start that
  // is work in front of the first frame for pixels nobody sees.
  if (raster && !isVisible()) {
    raster_deferred_ = true;
    return old;
  }
  const BoxParams s = params();

  if (raster) {
    auto* node = static_cast<RasterBoxNode*>(old);
    // A long box is rasterised shortened and stretched back, so boxes of one look and one
    // height share one small image whatever their width.
    const BoxPatch patch = plan_patch(s, dpr);
    const std::string descriptor = box_descriptor(patch.raster, dpr);
    const std::uint64_t key = descriptor_key(descriptor);
    const bool resized = s.width != drawn_width_ || s.height != drawn_height_;
    // A large box (a panel) is drawn from its whole image, made again when it changes size: a
    // strip scaled over most of the window on every repaint costs more than the copy.
    const bool whole = drawn_whole(patch, s);
    std::unique_ptr<QSGTexture> fresh, fresh_opaque;
    if (!node || key != texture_key_ || !node->texture() || whole != drawn_whole_ || (whole && resized)) {
      const bool ahead = whole && whole_ahead_ && whole_ahead_->key == key && whole_ahead_->width == s.width &&
                         whole_ahead_->height == s.height && whole_ahead_->taken->exchange(true);
      const QImage img = ahead ? whole_ahead_->image.get() : box_image(patch, descriptor, key, whole, dpr, jobs_);
      whole_ahead_.reset();
      drew_ahead_ = ahead;
      fresh.reset(win->createTextureFromImage(img));
      interior_ = QRect();
      interior_rows_.clear();
      fresh_opaque.reset();
      if (whole && win->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        interior_ = opaque_interior(img);
        // Its part of one colour a row is flat rows; the sides it leaves join the bands.
        InteriorRows rows = uniform_rows(img, interior_);
        if (!rows.runs.empty()) {
          interior_ = rows.area;
          interior_rows_ = std::move(rows.runs);
        } else if (!interior_.isEmpty()) {
          fresh_opaque.reset(win->createTextureFromImage(img.copy(interior_).convertToFormat(QImage::Format_RGB32)));
        }
      }
      texture_key_ = key;
      drawn_whole_ = whole;
    }
    if (fresh || resized) {
      const QSize px = (fresh ? fresh.get() : node->texture())->textureSize();
      BoxPatch uncut;
      uncut.raster = s;
      std::vector<PatchPiece> pieces = patch_pieces(whole ? uncut : patch, px, dpr);
      if (whole && pieces.size() == 1) pieces = split_around(pieces.front(), interior_);
      const bool rows = !interior_rows_.empty() &&
                        std::any_of(pieces.begin(), pieces.end(), [](const PatchPiece& p) { return p.opaque; });
      if (!node || node->childCount() != int(pieces.size()) || node->has_rows() != rows) {
        // The texture moves to the new node; the old node and its pieces go with `old`.
        if (!fresh) fresh = node->take_texture();
        if (!fresh_opaque && node) fresh_opaque = node->take_opaque();
        delete old;
        node = RasterBoxNode::make(win, pieces.size(), rows);
      }
      node->place(pieces, std::move(fresh), std::move(fresh_opaque), interior_rows_, interior_.height());
      drawn_width_ = s.width;
      drawn_height_ = s.height;
    }
    return node;
  }

  auto* node = static_cast<QSGGeometryNode*>(old);
  if (!node) {
    node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new BoxMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
  }
  const PreparedBox box = prepare_box(s);
  const QRectF rect(-box.margin_left, -box.margin_top, std::ceil(box.width) + box.margin_left + box.margin_right,
                    std::ceil(box.height) + box.margin_top + box.margin_bottom);
  QSGGeometry::updateTexturedRectGeometry(node->geometry(), rect, rect);
  node->markDirty(QSGNode::DirtyGeometry);
  static_cast<BoxMaterial*>(node->material())->block = box_block(box, dpr);
  node->markDirty(QSGNode::DirtyMaterial);
  return node;
}

}  // namespace qc::metal
