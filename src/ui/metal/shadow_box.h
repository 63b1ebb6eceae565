#pragma once
// A rounded box with its fill and a whole CSS-like shadow list, drawn in one pass by a
// fragment shader (an analytic blurred rounded rectangle per layer). On the software scene
// graph, where custom materials do not run, and on software OpenGL, where the shader would run
// per pixel on the CPU every frame, the same formula is rasterised on the CPU once and
// shown as an image, cached by everything that changes the pixels; large images are split over
// the application's jobs (provide_jobs on the item's QML engine).
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRect>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <memory>
#include <future>
#include <optional>

#include "ui/metal/box_paint.h"
#include "ui/metal/box_patch.h"
#include "ui/metal/render_path.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::metal {

class ShadowBox : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(ShadowBox)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
  // Solid fill, used while gradientFrom is not set.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
  Q_PROPERTY(QColor gradientFrom READ gradientFrom WRITE setGradientFrom NOTIFY lookChanged)
  Q_PROPERTY(QColor gradientTo READ gradientTo WRITE setGradientTo NOTIFY lookChanged)
  Q_PROPERTY(qreal gradientAngle READ gradientAngle WRITE setGradientAngle NOTIFY lookChanged)
  Q_PROPERTY(qreal gradientFromStop READ gradientFromStop WRITE setGradientFromStop NOTIFY lookChanged)
  Q_PROPERTY(qreal gradientToStop READ gradientToStop WRITE setGradientToStop NOTIFY lookChanged)
  // A palette shadow list or a box-shadow text.
  Q_PROPERTY(QVariant shadows READ shadows WRITE setShadows NOTIFY lookChanged)
  // gradientFrom, gradientTo and shadows at once, from a BoxFace value (Metal's looks).
  Q_PROPERTY(QVariant face READ face WRITE setFace NOTIFY lookChanged)

 public:
  explicit ShadowBox(QQuickItem* parent = nullptr);

  qreal radius() const { return radius_; }
  void setRadius(qreal r);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  QColor gradientFrom() const { return from_; }
  void setGradientFrom(const QColor& c);
  QColor gradientTo() const { return to_; }
  void setGradientTo(const QColor& c);
  qreal gradientAngle() const { return angle_; }
  void setGradientAngle(qreal a);
  qreal gradientFromStop() const { return from_stop_; }
  void setGradientFromStop(qreal s);
  qreal gradientToStop() const { return to_stop_; }
  void setGradientToStop(qreal s);
  QVariant shadows() const { return shadows_value_; }
  void setShadows(const QVariant& v);
  // What it paints now, however it was given.
  QVariant face() const;
  void setFace(const QVariant& v);

  // What this item paints, in its current size.
  BoxParams params() const;

  // Tests draw the CPU path on a GPU scene graph, or the shader on a software driver, to
  // compare the two.
  static void set_path(ShadowPath path);
  // Whether the last paint was the rasterised image.
  bool drew_raster() const { return raster_node_; }
  // Whether the last whole image drawn was the one expanded ahead on the jobs.
  bool drew_expanded_ahead() const { return drew_ahead_; }

 signals:
  void lookChanged();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void changed();
  bool paints() const;  // a fill or a shadow to draw
  QSGNode* empty_node(QQuickWindow* win, QSGNode* old);
  // A large box's whole image, expanded on the jobs once its size is known before its first
  // paint: the layout sets it during the pass that makes the rest of the window.
  void expand_ahead();

  struct WholeAhead {
    std::uint64_t key = 0;
    float width = 0, height = 0;
    // Set by whichever starts the expansion first: the job, or the paint that finds it still
    // queued behind other work and expands the image itself.
    std::shared_ptr<std::atomic<bool>> taken;
    std::shared_future<QImage> image;
  };

  qreal radius_ = 0;
  QColor color_ = Qt::transparent;
  QColor from_, to_;
  qreal angle_ = 180, from_stop_ = 0, to_stop_ = 1;
  QVariant shadows_value_;
  ShadowList shadows_;
  std::uint64_t texture_key_ = 0;
  float drawn_width_ = -1, drawn_height_ = -1;  // the size the raster pieces were placed for
  bool drawn_whole_ = false;  // drawn from the whole image rather than stretched pieces
  QRect interior_;  // the whole image's opaque interior drawn apart, device pixels (OpenGL)
  std::vector<ColorRun> interior_rows_;  // that interior as rows of flat colour, where it is
  bool raster_node_ = false;
  bool empty_drawn_ = false;
  bool raster_deferred_ = false;  // hidden when it was to be rasterised  // the node is the clear rectangle of a box that paints nothing
  int raster_window_ = -1;  // whether this window rasterises boxes, once known (-1)
  jobs::Jobs* jobs_ = nullptr;
  std::optional<WholeAhead> whole_ahead_;
  bool drew_ahead_ = false;
};

}  // namespace qc::metal
