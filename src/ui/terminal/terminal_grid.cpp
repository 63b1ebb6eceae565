#include "ui/terminal/terminal_grid.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGRectangleNode>
#include <QtQuick/QSGTexture>

#include <cmath>
#include <memory>
#include <unordered_map>

#include "ui/terminal/line_raster.h"
#include "ui/terminal/terminal_keys.h"
#include "ui/terminal/terminal_palette.h"

namespace qc::ui {

namespace {

// The textures of the lines drawn lately, by content: kept with the scene graph's nodes, so they
// are made and deleted on the render thread.
class GridNode : public QSGNode {
 public:
  struct Line {
    std::unique_ptr<QSGTexture> texture;
    float x = 0, width = 0;
    int frame = 0;
  };
  ~GridNode() override {
    // The image nodes point at the textures: they go first.
    while (QSGNode* n = firstChild()) {
      removeChildNode(n);
      delete n;
    }
  }
  std::unordered_map<std::uint64_t, Line> lines;
  std::unique_ptr<LineRaster> raster;
  float raster_cell_width = 0;
  qreal raster_dpr = 0;
  int frame = 0;
};

void add_rect(QQuickWindow* win, QSGNode* parent, const DrawnRect& rect) {
  QSGRectangleNode* node = win->createRectangleNode();
  node->setRect(QRectF(rect.x, rect.y, rect.width, rect.height));
  node->setColor(terminal_qcolor(rect.color));
  parent->appendChildNode(node);
}

}  // namespace

TerminalGrid::TerminalGrid(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents);
  setFlag(ItemAcceptsInputMethod);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setActiveFocusOnTab(false);
}

TerminalGrid::~TerminalGrid() = default;

void TerminalGrid::set_view_object(QObject* object) {
  auto* view = qobject_cast<TerminalView*>(object);
  if (view == view_) return;
  disconnect(content_);
  disconnect(focus_);
  view_ = view;
  if (view_) {
    content_ = connect(view_, &TerminalView::contentChanged, this, [this] { update(); });
    focus_ = connect(view_, &TerminalView::focusRequested, this, &TerminalGrid::take_requested_focus);
  }
  emit viewChanged();
  fit();
  take_requested_focus();
  update();
}

void TerminalGrid::fit() {
  // At the next polish, once every binding of this change settled: a pane that passes through a
  // size on its way to the next (two panes side by side for a moment, then stacked) must not
  // resize the shell, whose screen would lose what a narrower one cuts off.
  polish();
}

void TerminalGrid::updatePolish() {
  if (view_ && isVisible() && width() > 0 && height() > 0) view_->fit_to_bounds(size());
}

void TerminalGrid::take_requested_focus() {
  if (!view_ || !view_->focus_requested() || !window() || !isVisible()) return;
  view_->focus_taken();
  forceActiveFocus(Qt::OtherFocusReason);
}

void TerminalGrid::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickItem::geometryChange(now, before);
  if (now.size() != before.size()) {
    fit();
    update();
  }
}

void TerminalGrid::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
    fit();
    take_requested_focus();
  }
}

// ---- drawing ----

QSGNode* TerminalGrid::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* previous = static_cast<GridNode*>(old);
  QQuickWindow* win = window();
  if (!view_ || view_->ended() || !win) {
    delete previous;
    return nullptr;
  }
  const float cw = static_cast<float>(view_->cell_width());
  const qreal dpr = win->effectiveDevicePixelRatio();
  // A fresh node every frame: the software renderer does not follow children that come and go
  // under a node it already draws. The line textures move over to it.
  auto* node = new GridNode;
  if (previous) {
    node->lines = std::move(previous->lines);
    node->raster = std::move(previous->raster);
    node->raster_cell_width = previous->raster_cell_width;
    node->raster_dpr = previous->raster_dpr;
    node->frame = previous->frame;
    delete previous;
  }
  // A window moved to a screen of another pixel ratio rasterises its lines again.
  if (!node->raster || node->raster_cell_width != cw || node->raster_dpr != dpr) {
    node->raster = std::make_unique<LineRaster>(cw, dpr);
    node->raster_cell_width = cw;
    node->raster_dpr = dpr;
    node->lines.clear();
  }
  const int frame = ++node->frame;

  const bool focused = hasActiveFocus();
  const GridLayout layout = view_->grid_layout(focused);  // one hold of the terminal's lock

  // The backgrounds and the cursor, on device pixels.
  const GridRects rects = grid_rects(layout, cw, dpr, focused);
  for (const DrawnRect& rect : rects.backgrounds) add_rect(win, node, rect);

  for (std::size_t r = 0; r < layout.lines.size(); ++r) {
    const LineLayout& line = layout.lines[r];
    if (line.runs.empty()) continue;
    const std::uint64_t key = node->raster->key(line);
    auto it = node->lines.find(key);
    if (it == node->lines.end()) {
      LineRaster::Raster raster = node->raster->rasterize(line);
      GridNode::Line entry;
      entry.texture.reset(win->createTextureFromImage(raster.image));
      entry.x = raster.x;
      entry.width = raster.width;
      it = node->lines.emplace(key, std::move(entry)).first;
    }
    it->second.frame = frame;
    QSGImageNode* image = win->createImageNode();
    image->setOwnsTexture(false);
    image->setTexture(it->second.texture.get());
    image->setFiltering(std::fmod(dpr, 1.0) == 0 ? QSGTexture::Nearest : QSGTexture::Linear);
    image->setRect(QRectF(it->second.x, static_cast<float>(r) * kTerminalLineHeight, it->second.width,
                          kTerminalLineHeight));
    node->appendChildNode(image);
  }
  // Lines not drawn this frame go, once there are more than two screens of them.
  if (node->lines.size() > 2 * layout.lines.size() + 8)
    std::erase_if(node->lines, [frame](const auto& entry) { return entry.second.frame != frame; });

  for (const DrawnRect& rect : rects.cursor) add_rect(win, node, rect);
  ++frames_;
  QMetaObject::invokeMethod(this, &TerminalGrid::framesChanged, Qt::QueuedConnection);
  return node;
}

// ---- input ----

void TerminalGrid::keyPressEvent(QKeyEvent* event) {
  if (!view_) return QQuickItem::keyPressEvent(event);
  if (view_->key_down(terminal_keystroke(event->key(), event->modifiers(), event->text()))) {
    event->accept();
    return;
  }
  if (auto text = typed_text(event->modifiers(), event->text()); text && !view_->ended()) {
    view_->insert_text(*text);
    event->accept();
    return;
  }
  event->ignore();
}

void TerminalGrid::inputMethodEvent(QInputMethodEvent* event) {
  // Text still being composed is neither shown nor sent; a commit is typed text.
  if (view_ && !event->commitString().isEmpty()) view_->insert_text(event->commitString().toStdString());
  event->accept();
}

QVariant TerminalGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return view_ ? view_->cursor_rect() : QRectF();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
      return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
      return QString();
    case Qt::ImHints:
      return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhMultiLine);
    default:
      return QQuickItem::inputMethodQuery(query);
  }
}

void TerminalGrid::press(QMouseEvent* event) {
  const quint64 now = event->timestamp();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  const QPointF d = event->position() - last_press_at_;
  const bool near = std::abs(d.x()) < 6 && std::abs(d.y()) < 6;
  clicks_ = clicks_ > 0 && near && now - last_press_ms_ <= static_cast<quint64>(interval) ? clicks_ + 1 : 1;
  last_press_ms_ = now;
  last_press_at_ = event->position();
  view_->mouse_down(event->position(), clicks_);
}

void TerminalGrid::mousePressEvent(QMouseEvent* event) {
  if (!view_) return QQuickItem::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    forceActiveFocus(Qt::MouseFocusReason);
    press(event);
  } else if (event->button() == Qt::RightButton) {
    view_->open_menu(event->position());
  }
  event->accept();
}

void TerminalGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt reports the second press of a double click twice, as a press and as this event; the press
  // was counted already.
  if (!view_ || event->button() != Qt::LeftButton) return QQuickItem::mouseDoubleClickEvent(event);
  if (event->timestamp() != last_press_ms_) press(event);
  event->accept();
}

void TerminalGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!view_) return QQuickItem::mouseMoveEvent(event);
  view_->mouse_move(event->position(), event->buttons().testFlag(Qt::LeftButton));
  event->accept();
}

void TerminalGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (!view_) return QQuickItem::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) view_->mouse_up();
  event->accept();
}

void TerminalGrid::wheelEvent(QWheelEvent* event) {
  if (!view_) return QQuickItem::wheelEvent(event);
  // A mouse's notch is its lines (three by default) of 17 px; a touchpad gives pixels.
  const float delta = !event->pixelDelta().isNull()
                          ? static_cast<float>(event->pixelDelta().y())
                          : static_cast<float>(event->angleDelta().y()) / 120.0f *
                                static_cast<float>(QGuiApplication::styleHints()->wheelScrollLines()) *
                                kTerminalLineHeight;
  if (view_->scroll_wheel(event->position(), delta))
    event->accept();
  else
    event->ignore();
}

void TerminalGrid::focusInEvent(QFocusEvent* event) {
  QQuickItem::focusInEvent(event);
  update();
}

void TerminalGrid::focusOutEvent(QFocusEvent* event) {
  QQuickItem::focusOutEvent(event);
  update();
}

}  // namespace qc::ui
