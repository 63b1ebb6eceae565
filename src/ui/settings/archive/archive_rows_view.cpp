#include "ui/settings/archive/archive_rows_view.h"

#include <QtGui/QCursor>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickImageProvider>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/metal/box_paint.h"
#include "ui/metal/controls.h"
#include "ui/metal/direct_paint_node.h"
#include "ui/metal/metal_button.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/raster_cache.h"
#include "ui/metal/small_elements.h"
#include "ui/metal/theme.h"
#include "ui/settings/widgets/settings_rows.h"

namespace qc::ui {

// A look's box rasterised once, drawn at its offset (its shadows reach past the box).
struct BoxImage {
  QImage image;
  QPointF offset;
};

namespace {

BoxImage button_face(const metal::ButtonLook& look, QSizeF size, qreal dpr) {
  metal::BoxParams p;
  p.width = float(size.width());
  p.height = float(size.height());
  p.radius = p.height / 2;
  if (look.face == metal::FaceKind::Solid)
    p.fill = metal::solid_fill(metal::premultiplied(look.face_top));
  else if (look.face == metal::FaceKind::Gradient)
    p.fill = metal::BoxFill{metal::premultiplied(look.face_top), metal::premultiplied(look.face_bottom), 180, 0, 1};
  if (look.shadows) p.shadows = *look.shadows;
  const metal::PreparedBox box = metal::prepare_box(p);
  const std::string descriptor = metal::box_descriptor(p, float(dpr));
  QImage image = metal::shared_raster_cache().get(metal::descriptor_key(descriptor), descriptor,
                                                  [&] { return metal::rasterize_box(box, float(dpr)); });
  image.setDevicePixelRatio(dpr);
  return {image, QPointF(-box.margin_left, -box.margin_top)};
}

}  // namespace

// The palette's colours and the images of this view, made once per palette and scale.
struct ArchiveRowsView::Looks {
  const metal::Palette* palette = nullptr;
  qreal dpr = 1;
  std::array<QColor, 4> tones;  // by RowPart::Tone
  QColor divider, highlight, raised_top, raised_bottom, head_text;
  std::array<QColor, 6> badge_text, badge_back;
  metal::ButtonLook button[2];  // at rest, held
  QHash<qint64, BoxImage> faces;  // by held and width
  QHash<QPair<QString, quint64>, QImage> icons;  // by path, and colour and size
};

// What one paint draws: the entries in view and how they look, copied so that the software
// renderer's node paints on its own.
struct ArchiveRowsView::Frame {
  std::vector<ArchiveBox> boxes;
  std::vector<std::pair<int, ArchiveCard>> cards;  // by section
  qreal body_x = 0, body_width = 0, content_y = 0;
  QSizeF size;
  QString pressed;  // its button drawn held
  std::shared_ptr<const Looks> looks;
  struct Images {
    std::vector<QImage> row_icons;  // by box, null for none
    std::vector<BoxImage> faces;  // by box
    std::vector<QImage> button_icons;  // by box
  } images;
};

namespace {

void draw_text(QPainter* p, const LaidText& text, QPointF at) {
  for (const QGlyphRun& run : text.runs) p->drawGlyphRun(at, run);
}

void paint_frame(QPainter* p, const ArchiveRowsView::Frame& f) {
  if (!f.looks) return;
  const auto& looks = *f.looks;
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->translate(f.body_x, -f.content_y);
  // The cards first, each as one rounded face (clipped to the view by the painter).
  for (const auto& [section, card] : f.cards) {
    if (card.bottom <= card.top) continue;
    const QRectF rect(0, card.top, f.body_width, card.bottom - card.top);
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, looks.raised_top);
    g.setColorAt(1, looks.raised_bottom);
    QPainterPath path;
    path.addRoundedRect(rect, 18, 18);
    p->fillPath(path, g);
  }
  for (std::size_t i = 0; i < f.boxes.size(); ++i) {
    const ArchiveBox& b = f.boxes[i];
    const qreal row_width = f.body_width;
    if (b.kind == ArchiveBox::Kind::Head) {
      const qreal top = b.top();
      qreal x = 16;
      if (b.badge_width > 0) {
        const int hue = ((b.hue % 6) + 6) % 6;
        const QRectF badge(x, top + 6, b.badge_width, 16);
        QPainterPath path;
        path.addRoundedRect(badge, 5, 5);
        p->fillPath(path, looks.badge_back[std::size_t(hue)]);
        p->setPen(looks.badge_text[std::size_t(hue)]);
        draw_text(p, b.badge, QPointF(x + std::floor((b.badge_width - b.badge.width) / 2), top + 6));
        x += b.badge_width + 8;
      }
      p->setPen(looks.head_text);
      draw_text(p, b.head_title, QPointF(x, top));
      continue;
    }
    const MeasuredRow& m = *b.measured;
    const qreal body = b.body_top();
    if (b.divider) {
      p->fillRect(QRectF(16, b.top(), row_width - 32, 1), looks.divider);
      p->fillRect(QRectF(16, b.top() + 1, row_width - 32, 1), looks.highlight);
    }
    const qreal labels_y = body + m.labels_y;
    qreal title_x = 16;
    if (!m.icon.isEmpty()) {
      const QImage& icon = f.images.row_icons[i];
      if (!icon.isNull())
        p->drawImage(QRectF(16, labels_y + (20 - m.icon_size) / 2.0, m.icon_size, m.icon_size), icon);
      title_x += m.icon_size + 6;
    }
    p->setPen(looks.tones[0]);
    draw_text(p, m.title, QPointF(title_x, labels_y));
    if (m.description_lines > 0) {
      p->setPen(looks.tones[2]);
      draw_text(p, m.description, QPointF(16, labels_y + 24));
    }
    if (m.button.width() > 0) {
      const bool held = !f.pressed.isEmpty() && f.pressed == b.key;
      const metal::ButtonLook& look = looks.button[held ? 1 : 0];
      const QRectF button = m.button.translated(0, body);
      p->save();
      p->setOpacity(p->opacity() * look.opacity * (m.button_dimmed ? 0.5 : 1));
      const BoxImage& face = f.images.faces[i];
      if (!face.image.isNull()) p->drawImage(button.topLeft() + face.offset, face.image);
      const metal::ButtonMeasures measures = metal::button_measures(metal::MetalButtonSize::Regular);
      const qreal inner = button.width() - (m.button_label.isEmpty() ? 0 : 2 * measures.padding);
      qreal x = button.left() + (button.width() - inner) / 2;
      const QImage& icon = f.images.button_icons[i];
      if (!m.button_icon.isEmpty()) {
        if (!icon.isNull())
          p->drawImage(QRectF(x, button.top() + (button.height() - measures.icon_box) / 2, measures.icon_box,
                              measures.icon_box),
                       icon);
        x += measures.icon_box + 6;
      }
      p->setPen(metal::to_qcolor(look.text));
      draw_text(p, m.button_text, QPointF(x, button.top()));
      p->restore();
    }
  }
  p->restore();
}

}  // namespace

namespace {

// On the software renderer the page paints straight into the window's frame, from the frame
// taken while the scene is synchronised.
class DirectRowsNode : public metal::DirectPaintNode {
 public:
  explicit DirectRowsNode(QQuickWindow* window) : DirectPaintNode(window, true) {}
  std::shared_ptr<ArchiveRowsView::Frame> frame;

  RenderingFlags flags() const override { return BoundedRectRendering; }
  QRectF rect() const override { return frame ? QRectF(QPointF(0, 0), frame->size) : QRectF(); }

 protected:
  void paint(QPainter* painter) override {
    if (frame) paint_frame(painter, *frame);
  }
};

}  // namespace

ArchiveRowsView::ArchiveRowsView(QQuickItem* parent) : QQuickPaintedItem(parent) {
  install_archive_rows_accessibility();
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setAcceptHoverEvents(true);
}

ArchiveRowsView::~ArchiveRowsView() {
  for (const auto& c : connections_) disconnect(c);
  for (const auto& c : page_connections_) disconnect(c);
  drop_accessible();
}

QObject* ArchiveRowsView::sections() const { return list_; }

void ArchiveRowsView::set_sections(QObject* sections) {
  auto* list = qobject_cast<SettingsSectionList*>(sections);
  if (list == list_) return;
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  list_ = list;
  if (list) {
    // Any change of the list lays the page out again (its unchanged sections keep their layouts).
    connections_.push_back(connect(list, &QAbstractItemModel::modelReset, this, &ArchiveRowsView::rows_changed));
    connections_.push_back(connect(list, &QAbstractItemModel::rowsInserted, this, &ArchiveRowsView::rows_changed));
    connections_.push_back(connect(list, &QAbstractItemModel::rowsRemoved, this, &ArchiveRowsView::rows_changed));
    connections_.push_back(connect(list, &QAbstractItemModel::dataChanged, this, &ArchiveRowsView::rows_changed));
    // Renumbered rows keep their places; only their ids (read when asked) change.
  }
  rows_changed();
  emit sectionsChanged();
}

void ArchiveRowsView::set_page(QQuickItem* page) {
  if (page == page_) return;
  for (const auto& c : page_connections_) disconnect(c);
  page_connections_.clear();
  page_ = page;
  page_content_y_ = page_origin_y_ = QMetaProperty();
  if (page) {
    // A flickable's properties, found by name: the view takes any item that has them.
    const QMetaObject* meta = page->metaObject();
    const int content_y = meta->indexOfProperty("contentY");
    const int origin_y = meta->indexOfProperty("originY");
    if (content_y >= 0 && origin_y >= 0) {
      page_content_y_ = meta->property(content_y);
      page_origin_y_ = meta->property(origin_y);
      const QMetaMethod follow = metaObject()->method(metaObject()->indexOfSlot("follow_page()"));
      for (const QMetaProperty& p : {page_content_y_, page_origin_y_})
        if (p.hasNotifySignal()) page_connections_.push_back(connect(page, p.notifySignal(), this, follow));
      follow_page();
    }
  }
  emit pageChanged();
}

void ArchiveRowsView::follow_page() {
  if (!page_ || !page_content_y_.isValid()) return;
  set_content_y(page_content_y_.read(page_).toReal() - page_origin_y_.read(page_).toReal());
}

void ArchiveRowsView::set_content_y(qreal y) {
  if (y == content_y_) return;
  content_y_ = y;
  update();
  if (QAccessible::isActive()) follow_shown_rows();
  emit contentYChanged();
}

void ArchiveRowsView::set_body_width(qreal w) {
  if (w == body_width_) return;
  body_width_ = w;
  emit bodyXChanged();
  rows_changed();
  emit metricsChanged();
}

void ArchiveRowsView::set_gap(qreal g) {
  if (g == gap_) return;
  gap_ = g;
  rows_changed();
  emit metricsChanged();
}

void ArchiveRowsView::set_narrow(bool n) {
  if (n == narrow_) return;
  narrow_ = n;
  rows_changed();
  emit metricsChanged();
}

qreal ArchiveRowsView::body_x() const { return std::max<qreal>(24, std::round((width() - body_width_) / 2)); }

qreal ArchiveRowsView::header_height() { return kArchiveHeadHeight; }

// As last laid out: a change lays the page out in the polish, which then announces the height.
qreal ArchiveRowsView::content_height() const { return layout_.height(); }

void ArchiveRowsView::rows_changed() {
  dirty_ = true;
  polish();
  update();
}

void ArchiveRowsView::ensure_layout() {
  if (!dirty_) return;
  dirty_ = false;
  const qreal before = layout_.height();
  layout_.set_metrics(body_width_, gap_, narrow_);
  if (list_)
    layout_.lay_out(*list_);
  else
    layout_.clear();
  if (before != layout_.height()) emit laidOut();
  if (QAccessible::isActive()) follow_shown_rows();
}

void ArchiveRowsView::updatePolish() { ensure_layout(); }

const ArchiveRowsLayout& ArchiveRowsView::layout() {
  ensure_layout();
  return layout_;
}

void ArchiveRowsView::geometryChange(const QRectF& now, const QRectF& before) {
  QQuickPaintedItem::geometryChange(now, before);
  if (now.size() != before.size()) {
    if (now.width() != before.width()) emit bodyXChanged();
    update();
    if (QAccessible::isActive()) follow_shown_rows();
  }
}

std::vector<ArchiveBox> ArchiveRowsView::shown_rows() {
  ensure_layout();
  std::vector<ArchiveBox> out = layout_.between(content_y_, content_y_ + height());
  std::erase_if(out, [this](const ArchiveBox& b) {
    return b.kind != ArchiveBox::Kind::Row || b.top() >= content_y_ + height() || b.bottom() <= content_y_;
  });
  return out;
}

QString ArchiveRowsView::row_element(const ArchiveBox& box) const {
  if (!list_ || box.kind != ArchiveBox::Kind::Row) return {};
  const SettingRowData& row = list_->rows(box.section)[std::size_t(box.row)];
  if (row.container_id.isEmpty()) return {};
  const int index = list_->head(box.section).row_index(std::size_t(box.row));
  return index >= 0 ? row.container_id + QLatin1Char(':') + QString::number(index) : row.container_id;
}

QString ArchiveRowsView::button_element(const ArchiveBox& box) const {
  if (!list_ || box.kind != ArchiveBox::Kind::Row) return {};
  const SettingRowData& row = list_->rows(box.section)[std::size_t(box.row)];
  for (const RowPart& part : row.parts)
    if (part.kind == RowPart::Kind::Button) {
      const int index = list_->head(box.section).row_index(std::size_t(box.row));
      return index >= 0 ? part.id + QLatin1Char(':') + QString::number(index) : part.id;
    }
  return {};
}

QString ArchiveRowsView::row_label(const ArchiveBox& box) const {
  if (!list_ || box.kind != ArchiveBox::Kind::Row) return {};
  return list_->rows(box.section)[std::size_t(box.row)].label;
}

QRectF ArchiveRowsView::row_rect(const ArchiveBox& box) const {
  return QRectF(body_x(), box.body_top() - content_y_, body_width_, box.bottom() - box.body_top());
}

QRectF ArchiveRowsView::button_rect(const ArchiveBox& box) const {
  if (!box.measured || box.measured->button.width() <= 0) return {};
  return box.measured->button.translated(body_x(), box.body_top() - content_y_);
}

std::optional<QRectF> ArchiveRowsView::element_rect(const QString& id) {
  const QRectF view(0, 0, width(), height());
  for (const ArchiveBox& box : shown_rows()) {
    if (row_element(box) == id) return row_rect(box) & view;
    if (button_element(box) == id) {
      const QRectF r = button_rect(box);
      if (r.intersects(view)) return r & view;
    }
  }
  return std::nullopt;
}

std::optional<ArchiveBox> ArchiveRowsView::row_of(const QString& key) {
  ensure_layout();
  return layout_.row_with_key(key);
}

void ArchiveRowsView::press_button(const ArchiveBox& box) {
  if (!box.measured || box.measured->button.width() <= 0 || box.measured->button_disabled) return;
  const QString id = button_element(box);
  const qsizetype colon = id.lastIndexOf(QLatin1Char(':'));
  emit buttonPressed(colon >= 0 ? id.mid(colon) : QString(), id);
}

void ArchiveRowsView::open_menu(const ArchiveBox& box, QPointF at) {
  if (!list_ || list_->rows(box.section)[std::size_t(box.row)].context_menu.empty()) return;
  emit menuRequested(row_element(box), at.x(), at.y());
}

QVariant ArchiveRowsView::contextMenu(const QString& elementId) {
  ensure_layout();
  for (int s = 0; s < layout_.section_count(); ++s)
    for (std::size_t i = 1; i < layout_.section(s).boxes.size(); ++i) {
      const ArchiveBox b = layout_.placed(s, i);
      if (row_element(b) == elementId) return list_->rows(s)[std::size_t(b.row)].value(SettingRowData::ContextMenuRole);
    }
  return QVariantList();
}

qreal ArchiveRowsView::entryY(int entry) {
  ensure_layout();
  const auto b = layout_.entry(entry);
  return b ? b->top() : 0;
}

std::optional<ArchiveBox> ArchiveRowsView::box_at(QPointF at) {
  ensure_layout();
  const qreal x = at.x() - body_x();
  if (x < 0 || x >= body_width_) return std::nullopt;
  auto b = layout_.box_at(at.y() + content_y_);
  if (!b || b->kind != ArchiveBox::Kind::Row || at.y() + content_y_ < b->body_top()) return std::nullopt;
  return b;
}

void ArchiveRowsView::mousePressEvent(QMouseEvent* event) {
  const auto b = box_at(event->position());
  if (!b) {
    event->ignore();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    if (!button_rect(*b).contains(event->position()) || b->measured->button_disabled) {
      event->ignore();
      return;
    }
    pressed_ = b->key;
    held_ = true;
    update();
  }
  event->accept();
}

void ArchiveRowsView::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_.isEmpty()) return;
  const auto b = row_of(pressed_);
  const bool over = b && button_rect(*b).contains(event->position());
  if (over != held_) {
    held_ = over;
    update();
  }
}

void ArchiveRowsView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (const auto b = box_at(event->position())) open_menu(*b, event->position());
    return;
  }
  const QString key = std::exchange(pressed_, QString());
  held_ = false;
  update();
  if (key.isEmpty()) return;
  const auto b = row_of(key);
  if (b && button_rect(*b).contains(event->position())) press_button(*b);
}

void ArchiveRowsView::mouseUngrabEvent() {
  if (pressed_.isEmpty()) return;
  pressed_.clear();
  held_ = false;
  update();
}

void ArchiveRowsView::hoverMoveEvent(QHoverEvent* event) {
  const auto b = box_at(event->position());
  set_hovered(b && button_rect(*b).contains(event->position()) ? b->key : QString());
}

void ArchiveRowsView::hoverLeaveEvent(QHoverEvent*) { set_hovered({}); }

void ArchiveRowsView::set_hovered(const QString& key) {
  if (key == hovered_) return;
  hovered_ = key;
  // The kit's default button shows no hover of its own; the pointer says it can be pressed.
  if (key.isEmpty())
    unsetCursor();
  else
    setCursor(Qt::PointingHandCursor);
}

// The page as the last polish laid it out: on the GPU path this runs on the render thread, which
// must not lay out (that announces the height and the rows in view); a change polishes first.
std::shared_ptr<ArchiveRowsView::Frame> ArchiveRowsView::frame() {
  auto f = std::make_shared<Frame>();
  QQuickWindow* win = window();
  const qreal dpr = win ? win->effectiveDevicePixelRatio() : 1;
  const metal::Palette* palette = nullptr;
  if (QQmlEngine* engine = qmlEngine(this)) palette = &metal::theme_of(engine).palette();
  if (!palette) return f;
  if (!looks_ || looks_->palette != palette || looks_->dpr != dpr) {
    auto looks = std::make_shared<Looks>();
    const metal::Palette& p = *palette;
    looks->palette = palette;
    looks->dpr = dpr;
    looks->tones = {metal::to_qcolor(p.text_primary), metal::to_qcolor(p.text_secondary), metal::to_qcolor(p.text_muted),
                    metal::to_qcolor(p.danger_text)};
    looks->divider = metal::to_qcolor(p.divider);
    looks->highlight = metal::to_qcolor(p.divider_highlight);
    looks->raised_top = metal::to_qcolor(p.raised_top);
    looks->raised_bottom = metal::to_qcolor(p.raised_bottom);
    looks->head_text = metal::to_qcolor(p.text_secondary);
    for (std::size_t i = 0; i < 6; ++i) {
      const metal::BadgeLook badge = metal::count_badge_look(p, i);
      looks->badge_text[i] = metal::to_qcolor(badge.text);
      looks->badge_back[i] = metal::to_qcolor(badge.background);
    }
    looks->button[0] = metal::button_look(p, metal::MetalButtonStyle::Default, {});
    metal::ButtonState held;
    held.pressed = true;
    held.hovered = true;
    looks->button[1] = metal::button_look(p, metal::MetalButtonStyle::Default, held);
    looks_ = std::move(looks);
  }
  Looks& looks = *looks_;
  f->body_x = body_x();
  f->body_width = body_width_;
  f->content_y = content_y_;
  f->size = size();
  f->pressed = held_ ? pressed_ : QString();
  QQuickImageProvider* icons = nullptr;
  if (QQmlEngine* engine = qmlEngine(this))
    icons = dynamic_cast<QQuickImageProvider*>(engine->imageProvider(QStringLiteral("icon")));
  const auto icon = [&](const QString& path, int size, const QColor& color) -> QImage {
    if (path.isEmpty() || !icons) return {};
    const QPair<QString, quint64> key(path, (quint64(color.rgba()) << 16) | quint64(size & 0xffff));
    auto it = looks.icons.constFind(key);
    if (it != looks.icons.constEnd()) return *it;
    const int px = int(std::ceil(size * dpr));
    QSize got;
    QImage image = icons->requestImage(metal::icon_image_id(path, color), &got, QSize(px, px));
    image.setDevicePixelRatio(dpr);
    looks.icons.insert(key, image);
    return image;
  };
  int last_section = -1;
  for (ArchiveBox& b : layout_.between(content_y_, content_y_ + height())) {
    if (b.section != last_section) {
      last_section = b.section;
      const ArchiveCard card = layout_.section(b.section).card;
      const qreal top = layout_.section_top(b.section);
      f->cards.emplace_back(b.section, ArchiveCard{card.top + top, card.bottom + top});
    }
    f->boxes.push_back(b);
    QImage row_icon, button_icon;
    BoxImage face;
    if (b.kind == ArchiveBox::Kind::Row) {
      const MeasuredRow& m = *b.measured;
      row_icon = icon(m.icon, m.icon_size, looks.tones[std::size_t(std::clamp(m.icon_tone, 0, 3))]);
      if (m.button.width() > 0) {
        const bool held = !f->pressed.isEmpty() && f->pressed == b.key;
        const qint64 key = (qint64(std::lround(m.button.width() * 4)) << 1) | (held ? 1 : 0);
        auto it = looks.faces.constFind(key);
        if (it == looks.faces.constEnd()) it = looks.faces.insert(key, button_face(looks.button[held ? 1 : 0], m.button.size(), dpr));
        face = *it;
        const metal::ButtonMeasures measures = metal::button_measures(metal::MetalButtonSize::Regular);
        button_icon = icon(m.button_icon, int(measures.icon_box), metal::to_qcolor(looks.button[held ? 1 : 0].text));
      }
    }
    f->images.row_icons.push_back(std::move(row_icon));
    f->images.faces.push_back(std::move(face));
    f->images.button_icons.push_back(std::move(button_icon));
  }
  f->looks = looks_;
  return f;
}

void ArchiveRowsView::paint(QPainter* painter) {
  const auto f = frame();
  paint_frame(painter, *f);
}

QSGNode* ArchiveRowsView::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
  if (window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software)
    return QQuickPaintedItem::updatePaintNode(old, data);
  auto* node = old ? static_cast<DirectRowsNode*>(old) : new DirectRowsNode(window());
  node->frame = frame();
  node->markDirty(QSGNode::DirtyMaterial);
  return node;
}

}  // namespace qc::ui
