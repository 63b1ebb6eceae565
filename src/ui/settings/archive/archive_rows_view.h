#pragma once
// The Archive page's sections drawn by one item: the page is laid out whole when its rows change
// (ArchiveRowsLayout) and a scroll only moves what is painted, so no row is made as it comes into
// view. The item covers the page's viewport and paints the part of the page at `contentY`; a
// click on a row's button or a right-click on a row is handed to the settings view as the list's
// rows hand it. The rows in view are list items of the accessibility tree, their buttons push
// buttons.
#include <QtCore/QMetaProperty>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickPaintedItem>

#include <memory>
#include <optional>
#include <unordered_map>

#include "ui/settings/archive/archive_rows_layout.h"

namespace qc::ui {

class SettingsSectionList;

class ArchiveRowsView : public QQuickPaintedItem {
  Q_OBJECT
  // The settings view's SettingsSectionList.
  Q_PROPERTY(QObject* sections READ sections WRITE set_sections NOTIFY sectionsChanged)
  // The flickable page the view stays over: its content's top in view (from its origin) becomes
  // the view's contentY. Followed here, not through a binding: on a scroll step the binding's
  // evaluation cost more than the rest of the step.
  Q_PROPERTY(QQuickItem* page READ page WRITE set_page NOTIFY pageChanged)
  // The page's top in view, from the page's top.
  Q_PROPERTY(qreal contentY READ content_y WRITE set_content_y NOTIFY contentYChanged)
  Q_PROPERTY(qreal bodyWidth READ body_width WRITE set_body_width NOTIFY metricsChanged)
  Q_PROPERTY(qreal gap READ gap WRITE set_gap NOTIFY metricsChanged)
  Q_PROPERTY(bool narrow READ narrow WRITE set_narrow NOTIFY metricsChanged)
  Q_PROPERTY(qreal contentHeight READ content_height NOTIFY laidOut)
  // Where the page's body starts in the item, and a project header's height: what the search
  // jump's pulse over the first header is placed by.
  Q_PROPERTY(qreal bodyX READ body_x NOTIFY bodyXChanged)
  Q_PROPERTY(qreal headerHeight READ header_height CONSTANT)

 public:
  explicit ArchiveRowsView(QQuickItem* parent = nullptr);
  ~ArchiveRowsView() override;

  QObject* sections() const;
  void set_sections(QObject* sections);
  QQuickItem* page() const { return page_; }
  void set_page(QQuickItem* page);
  qreal content_y() const { return content_y_; }
  void set_content_y(qreal y);
  qreal body_width() const { return body_width_; }
  void set_body_width(qreal w);
  qreal gap() const { return gap_; }
  void set_gap(qreal g);
  bool narrow() const { return narrow_; }
  void set_narrow(bool n);
  qreal content_height() const;
  qreal body_x() const;
  static qreal header_height();

  // The page as laid out now (laid out first when a change is pending).
  const ArchiveRowsLayout& layout();
  // The rows in view, placed on the page.
  std::vector<ArchiveBox> shown_rows();
  // A row's element id ("archived-thread:3"), its button's ("unarchive-thread:3") and its label.
  QString row_element(const ArchiveBox& box) const;
  QString button_element(const ArchiveBox& box) const;
  QString row_label(const ArchiveBox& box) const;
  // In item coordinates.
  QRectF row_rect(const ArchiveBox& box) const;
  QRectF button_rect(const ArchiveBox& box) const;
  // The row or button with this element id while it is in view: its rectangle in the item.
  std::optional<QRectF> element_rect(const QString& id);
  // The row showing this thread (its key), laid out now.
  std::optional<ArchiveBox> row_of(const QString& key);
  // What a click on a row's button and the row's context menu do.
  void press_button(const ArchiveBox& box);
  void open_menu(const ArchiveBox& box, QPointF at);

  // The context menu's entries of the row with this element id, as the list's rows give them.
  Q_INVOKABLE QVariant contextMenu(const QString& elementId);
  // The page's top of this list entry (a search jump to a section).
  Q_INVOKABLE qreal entryY(int entry);

  void paint(QPainter* painter) override;

 signals:
  void sectionsChanged();
  void pageChanged();
  void contentYChanged();
  void metricsChanged();
  void bodyXChanged();
  void laidOut();
  // The settings view's pressButton and pickMenu calls, as a row's button and menu make them.
  void buttonPressed(const QString& rowSuffix, const QString& partId);
  void menuRequested(const QString& elementId, qreal x, qreal y);

 protected:
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;

 public:
  struct Frame;  // what one paint draws

 private:
  void rows_changed();
  Q_SLOT void follow_page();
  void ensure_layout();
  std::shared_ptr<Frame> frame();
  std::optional<ArchiveBox> box_at(QPointF at);
  void set_hovered(const QString& key);
  void follow_shown_rows();
  void drop_accessible();

  QPointer<SettingsSectionList> list_;
  std::vector<QMetaObject::Connection> connections_;
  QPointer<QQuickItem> page_;
  std::vector<QMetaObject::Connection> page_connections_;
  QMetaProperty page_content_y_, page_origin_y_;
  qreal content_y_ = 0;
  qreal body_width_ = 896;
  qreal gap_ = 32;
  bool narrow_ = false;
  ArchiveRowsLayout layout_;
  bool dirty_ = true;  // to lay out again in the next polish
  QString pressed_;  // the thread of the row whose button is held
  QString hovered_;  // the thread of the row whose button is under the pointer
  bool held_ = false;  // the held button is under the pointer
  // The look, made once per palette: boxes and icons by what shapes them.
  struct Looks;
  std::shared_ptr<Looks> looks_;
  // The accessible rows in view (their thread, the row's and its button's interface), in order.
  struct Accessible {
    QString key;
    unsigned row = 0, button = 0;
  };
  std::vector<Accessible> accessible_;

 public:
  // The accessibility tree's row and button of a row in view; none when it is not in view.
  QAccessibleInterface* accessible_row(const QString& key) const;
  QAccessibleInterface* accessible_button(const QString& key) const;
  std::size_t accessible_count() const { return accessible_.size(); }
  QAccessibleInterface* accessible_at(std::size_t i) const;

  friend class ArchiveRowsAccessible;
};

// Answers the accessibility tree's questions about the drawn rows (installed once, by the
// first view made).
void install_archive_rows_accessibility();

}  // namespace qc::ui
