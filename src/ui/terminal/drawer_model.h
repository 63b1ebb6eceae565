#pragma once
// What a thread's terminal drawer shows, for the bottom drawer and the side panel alike: the panes
// of the active split group, the list of every terminal by group once there are two, the four
// action buttons with their tooltips, and the empty state. TerminalDrawer.qml lays it out; what a
// click does is a method here.

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal_layout.h"
#include "toolkit/action.h"
#include "toolkit/keyed_list_model.h"

namespace qc {
class Session;
}

namespace qc::ui {

class TerminalDrawers;
class TerminalView;

struct TerminalRowView {
  Q_GADGET
  QML_VALUE_TYPE(terminalRow)
  Q_PROPERTY(int number MEMBER number)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool active MEMBER active)
  Q_PROPERTY(QString closeTooltip MEMBER close_tooltip)

 public:
  int number = 0;
  QString label;  // "Terminal 2"
  bool active = false;
  QString close_tooltip;  // "Close Terminal 2", with the key on the active row
  friend bool operator==(const TerminalRowView&, const TerminalRowView&) = default;
};

struct TerminalGroupView {
  Q_GADGET
  QML_VALUE_TYPE(terminalGroup)
  Q_PROPERTY(int index MEMBER index)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(int count MEMBER count)
  Q_PROPERTY(bool highlighted MEMBER highlighted)
  Q_PROPERTY(QList<qc::ui::TerminalRowView> rows MEMBER rows)

 public:
  int index = 0;
  QString label;  // "Single", "Side by side", "Stacked"
  QString icon;   // "square", "square-split-horizontal", "square-split-vertical"
  int count = 0;
  bool highlighted = false;  // holds the active terminal
  QList<TerminalRowView> rows;
  friend bool operator==(const TerminalGroupView&, const TerminalGroupView&) = default;
};

// One pane of the active group. A pane is its terminal's number and view together: a number given
// again to a new terminal is a new pane (a new item), not the old one changed.
struct TerminalPane {
  enum Role { NumberRole = Qt::UserRole + 1, ViewRole, DividerRole, ActiveRole };
  struct Key {
    std::uint32_t number = 0;
    const TerminalView* view = nullptr;
    bool operator==(const Key&) const = default;
  };
  std::uint32_t number = 0;
  QPointer<TerminalView> view;
  bool divider = false;  // every pane after the first has one on its leading side
  bool active = false;

  Key key() const;
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const TerminalPane&, const TerminalPane&) = default;
};

}  // namespace qc::ui

template <>
struct std::hash<qc::ui::TerminalPane::Key> {
  std::size_t operator()(const qc::ui::TerminalPane::Key& k) const noexcept {
    return std::hash<const void*>()(k.view) ^ (std::size_t(k.number) * 0x9e3779b97f4a7c15ull);
  }
};

namespace qc::ui {

// The panes of the active group, in member order; a pane keeps its row (and its item) while the
// group changes around it.
using TerminalPaneList = toolkit::KeyedListModel<TerminalPane>;

// "Split Terminal Horizontally (Ctrl+D)", "Split Terminal Horizontally (max 4 per group)"; without
// keys, the words alone.
std::string split_tooltip(bool full, const std::string& direction, const std::optional<std::string>& keys);

class TerminalDrawerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the terminal feature")
  Q_PROPERTY(bool hasTerminals READ has_terminals NOTIFY changed)
  // Exactly one terminal: the actions float over the pane; two or more: the list column.
  Q_PROPERTY(bool single READ single NOTIFY changed)
  Q_PROPERTY(bool vertical READ vertical NOTIFY changed)
  Q_PROPERTY(QObject* panes READ panes CONSTANT)
  Q_PROPERTY(QList<qc::ui::TerminalGroupView> groups READ groups NOTIFY changed)
  Q_PROPERTY(QString splitTooltip READ split_tooltip_text NOTIFY changed)
  Q_PROPERTY(QString splitVerticalTooltip READ split_vertical_tooltip NOTIFY changed)
  Q_PROPERTY(QString newTooltip READ new_tooltip NOTIFY changed)
  Q_PROPERTY(QString closeTooltip READ close_tooltip NOTIFY changed)
  Q_PROPERTY(QString emptyText READ empty_text CONSTANT)
  Q_PROPERTY(QString emptyButton READ new_tooltip NOTIFY changed)

 public:
  struct Frame {
    // The label of an action's key in the "Terminal" context; none while unbound.
    std::function<std::optional<std::string>(toolkit::ActionTypeId)> shortcut;
    // The drawer's height drag, in window coordinates.
    std::function<void(qreal y)> start_resize;
    std::function<void(qreal x, qreal y)> resize_to;
    std::function<void()> end_resize;
  };

  TerminalDrawerModel(TerminalDrawers& drawers, Session* thread, Frame frame, QObject* parent = nullptr);

  bool has_terminals() const;
  bool single() const;
  bool vertical() const;
  QObject* panes() { return &panes_; }
  TerminalPaneList& pane_list() { return panes_; }
  QList<TerminalGroupView> groups() const;
  QString split_tooltip_text() const;
  QString split_vertical_tooltip() const;
  QString new_tooltip() const;
  QString close_tooltip() const;
  QString empty_text() const { return QStringLiteral("No terminal sessions for this thread yet."); }

  // The buttons.
  Q_INVOKABLE void split();
  Q_INVOKABLE void splitVertical();
  Q_INVOKABLE void newTerminal();
  Q_INVOKABLE void closeActive();
  // The list.
  Q_INVOKABLE void selectRow(int number);
  Q_INVOKABLE void closeRow(int number);
  Q_INVOKABLE void selectGroup(int index);
  // The bottom drawer's top edge.
  Q_INVOKABLE void startResize(qreal y);
  Q_INVOKABLE void resizeTo(qreal x, qreal y);
  Q_INVOKABLE void endResize();

  // Reads the drawer again (the feature calls it on every change of the drawers).
  void refresh();

 signals:
  void changed();

 private:
  const terminal::TerminalLayout* layout() const;
  bool active_group_full() const;
  std::optional<std::string> key(toolkit::ActionTypeId action) const;

  TerminalDrawers& drawers_;
  QPointer<Session> thread_;
  Frame frame_;
  TerminalPaneList panes_;
  QList<TerminalGroupView> groups_;
};

}  // namespace qc::ui
