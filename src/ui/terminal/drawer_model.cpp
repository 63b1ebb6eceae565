#include "ui/terminal/drawer_model.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

#include "actions/actions.h"
#include "session/session.h"
#include "ui/terminal/terminal_drawers.h"
#include "ui/terminal/terminal_view.h"

namespace qc::ui {

using terminal::SplitDirection;

// ---- panes ----

TerminalPane::Key TerminalPane::key() const { return {number, view.data()}; }

QHash<int, QByteArray> TerminalPane::role_names() {
  return {{NumberRole, "number"}, {ViewRole, "view"}, {DividerRole, "divider"}, {ActiveRole, "active"}};
}

QVariant TerminalPane::value(int role) const {
  switch (role) {
    case NumberRole: return static_cast<int>(number);
    case ViewRole: return QVariant::fromValue<QObject*>(view.data());
    case DividerRole: return divider;
    case ActiveRole: return active;
    default: return {};
  }
}

// ---- texts ----

std::string split_tooltip(bool full, const std::string& direction, const std::optional<std::string>& keys) {
  if (full) return "Split Terminal " + direction + " (max " + std::to_string(terminal::TerminalLayout::kMaxPanes) +
                   " per group)";
  return "Split Terminal " + direction + (keys ? " (" + *keys + ")" : std::string());
}

// ---- the model ----

TerminalDrawerModel::TerminalDrawerModel(TerminalDrawers& drawers, Session* thread, Frame frame, QObject* parent)
    : QObject(parent), drawers_(drawers), thread_(thread), frame_(std::move(frame)) {
  QQmlEngine::setObjectOwnership(&panes_, QQmlEngine::CppOwnership);
  refresh();
}

const terminal::TerminalLayout* TerminalDrawerModel::layout() const {
  const TerminalDrawers::Drawer* d = thread_ ? drawers_.drawer(thread_) : nullptr;
  return d ? &d->layout : nullptr;
}

bool TerminalDrawerModel::has_terminals() const {
  const auto* l = layout();
  return l && !l->terminals().empty();
}

bool TerminalDrawerModel::single() const {
  const auto* l = layout();
  return l && l->terminals().size() == 1;
}

bool TerminalDrawerModel::vertical() const {
  const auto* l = layout();
  const auto* g = l ? l->active_group() : nullptr;
  return g && g->split == SplitDirection::Vertical;
}

bool TerminalDrawerModel::active_group_full() const {
  const auto* l = layout();
  const auto* g = l ? l->active_group() : nullptr;
  return g && g->members.size() >= terminal::TerminalLayout::kMaxPanes;
}

std::optional<std::string> TerminalDrawerModel::key(toolkit::ActionTypeId action) const {
  return frame_.shortcut ? frame_.shortcut(action) : std::nullopt;
}

QList<TerminalGroupView> TerminalDrawerModel::groups() const { return groups_; }

QString TerminalDrawerModel::split_tooltip_text() const {
  return QString::fromStdString(
      split_tooltip(active_group_full(), "Horizontally", key(actions::SplitTerminal::static_type_id())));
}

QString TerminalDrawerModel::split_vertical_tooltip() const {
  return QString::fromStdString(
      split_tooltip(active_group_full(), "Vertically", key(actions::SplitTerminalVertical::static_type_id())));
}

QString TerminalDrawerModel::new_tooltip() const {
  const auto k = key(actions::NewTerminal::static_type_id());
  return QString::fromStdString("New Terminal" + (k ? " (" + *k + ")" : std::string()));
}

QString TerminalDrawerModel::close_tooltip() const {
  const auto k = key(actions::CloseTerminal::static_type_id());
  return QString::fromStdString("Close Terminal" + (k ? " (" + *k + ")" : std::string()));
}

void TerminalDrawerModel::refresh() {
  const auto* l = layout();
  std::vector<TerminalPane> panes;
  QList<TerminalGroupView> groups;
  if (l) {
    const auto active = l->active();
    if (const auto* g = l->active_group()) {
      for (std::size_t i = 0; i < g->members.size(); ++i) {
        TerminalView* v = drawers_.view(thread_, g->members[i]);
        if (!v) continue;  // the position still counts for the divider
        panes.push_back({g->members[i], v, i > 0, active == g->members[i]});
      }
    }
    const auto close_key = key(actions::CloseTerminal::static_type_id());
    for (std::size_t gi = 0; gi < l->groups().size(); ++gi) {
      const auto& g = l->groups()[gi];
      TerminalGroupView group;
      group.index = static_cast<int>(gi);
      group.count = static_cast<int>(g.members.size());
      group.label = g.members.size() == 1                  ? QStringLiteral("Single")
                    : g.split == SplitDirection::Horizontal ? QStringLiteral("Side by side")
                                                            : QStringLiteral("Stacked");
      group.icon = g.members.size() == 1                  ? QStringLiteral("square")
                   : g.split == SplitDirection::Horizontal ? QStringLiteral("square-split-horizontal")
                                                           : QStringLiteral("square-split-vertical");
      for (const std::uint32_t n : g.members) {
        TerminalRowView row;
        row.number = static_cast<int>(n);
        row.label = terminal_title(n);
        row.active = active == n;
        group.highlighted = group.highlighted || row.active;
        row.close_tooltip = QStringLiteral("Close ") + row.label +
                            (row.active && close_key ? QString::fromStdString(" (" + *close_key + ")") : QString());
        group.rows.push_back(row);
      }
      groups.push_back(group);
    }
  }
  // The drawer's shape first, then its panes: a pane made by this change is laid out in the group's
  // new direction from the start.
  groups_ = groups;
  emit changed();
  panes_.set_rows(std::move(panes));
}

void TerminalDrawerModel::split() { drawers_.split_terminal(SplitDirection::Horizontal); }

void TerminalDrawerModel::splitVertical() { drawers_.split_terminal(SplitDirection::Vertical); }

void TerminalDrawerModel::newTerminal() { drawers_.ensure_thread_terminal(); }

void TerminalDrawerModel::closeActive() { drawers_.confirm_close_terminal(false, 0); }

void TerminalDrawerModel::selectRow(int number) {
  if (number > 0) drawers_.select_terminal(static_cast<std::uint32_t>(number));
}

void TerminalDrawerModel::closeRow(int number) {
  if (number > 0) drawers_.confirm_close_terminal(true, static_cast<std::uint32_t>(number));
}

void TerminalDrawerModel::selectGroup(int index) {
  const auto* l = layout();
  if (!l || index < 0 || static_cast<std::size_t>(index) >= l->groups().size()) return;
  const auto& g = l->groups()[static_cast<std::size_t>(index)];
  const auto active = l->active();
  const bool holds = active && std::find(g.members.begin(), g.members.end(), *active) != g.members.end();
  drawers_.select_terminal(holds ? *active : g.members.front());
}

void TerminalDrawerModel::startResize(qreal y) {
  if (frame_.start_resize) frame_.start_resize(y);
}

void TerminalDrawerModel::resizeTo(qreal x, qreal y) {
  if (frame_.resize_to) frame_.resize_to(x, y);
}

void TerminalDrawerModel::endResize() {
  if (frame_.end_resize) frame_.end_resize();
}

}  // namespace qc::ui
