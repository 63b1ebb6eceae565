#include "toolkit/action_table.h"

#include <algorithm>

#include <QQuickItem>

namespace qc::toolkit {

void ActionTable::add(ActionTypeId action, std::function<bool()> fn) {
  if (!fn) return;
  add(action, std::function<bool(const Action&)>([fn = std::move(fn)](const Action&) { return fn(); }));
}

void ActionTable::add(ActionTypeId action, std::function<bool(const Action&)> fn) {
  if (!fn) return;
  auto at = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == action; });
  if (at != handlers_.end())
    at->second = std::move(fn);
  else
    handlers_.emplace_back(action, std::move(fn));
}

bool ActionTable::handles(ActionTypeId action) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == action; });
}

bool ActionTable::run(const Action& action) const {
  for (const auto& [type, fn] : handlers_)
    if (type == action.type_id()) return fn(action);
  return false;
}

std::vector<ActionTypeId> ActionTable::actions() const {
  std::vector<ActionTypeId> out;
  out.reserve(handlers_.size());
  for (const auto& h : handlers_) out.push_back(h.first);
  return out;
}

void Actions::setTable(QObject* table) {
  auto* typed = qobject_cast<ActionTable*>(table);
  if (typed == table_) return;
  table_ = typed;
  emit tableChanged();
}

void set_action_table(QQuickItem* item, ActionTable* table) {
  if (!item) return;
  auto* attached = item->findChild<Actions*>(QString(), Qt::FindDirectChildrenOnly);
  if (!attached) attached = qobject_cast<Actions*>(qmlAttachedPropertiesObject<Actions>(item, true));
  if (!attached) attached = new Actions(item);
  attached->setTable(table);
}

const ActionTable* action_table_of(const QQuickItem* item) {
  // Attached objects are children of their item.
  const auto* attached = item->findChild<Actions*>(QString(), Qt::FindDirectChildrenOnly);
  return attached ? attached->action_table() : nullptr;
}

}  // namespace qc::toolkit
